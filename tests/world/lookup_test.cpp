/*
 * Checks how world objects are found by serial and by place, and how heights are worked out from
 * what stands on a cell. Serial lookups run through FindObjectBySerial, which puts the player
 * before the server's object list; that list's index is compared with a plain walk over it. The
 * place and height tests set tile heights first and then put static objects on cells, because an
 * object's vertical reach comes from its tile.
 */
#include "tests/world/world_fixture.h"

#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_startup.h"

#include <random>
#include <vector>

namespace {

using Lookup = WorldFixture;

TEST_F(Lookup, ThePlayerIsFoundThoughItIsNotInTheServerList) {
    ASSERT_TRUE(CreatePlayerMobile(0x1234));
    EXPECT_FALSE(TheWorldModel().serverObjects.Contains(*ThePlayer()));
    EXPECT_EQ(FindObjectBySerial(0x1234), ThePlayer());
    // Created after the player and with the same serial, so a rule of newest first alone would
    // return this object; it is found only once the player's serial changes.
    DynamicObject* sameSerial = NewDynamicObject(0x1234, 1, 0);
    EXPECT_EQ(FindObjectBySerial(0x1234), ThePlayer()) << "the player is tested first";
    SetPlayerObjectSerial(0x5678);
    EXPECT_EQ(FindObjectBySerial(0x1234), sameSerial);
    EXPECT_EQ(PlayerObjectSerial(), 0x5678u);
    DeletePlayerObject();
    EXPECT_FALSE(PlayerObjectExists());
    EXPECT_EQ(FindObjectBySerial(0x5678), nullptr);
}

TEST_F(Lookup, TheNewestObjectOfASerialIsFound) {
    DynamicObject* older = NewDynamicObject(0x40000001, 1, 0);
    DynamicObject* newer = NewDynamicObject(0x40000001, 2, 0);
    EXPECT_EQ(FindObjectBySerial(0x40000001), newer);
    newer->Release();
    EXPECT_EQ(FindObjectBySerial(0x40000001), older);
    EXPECT_EQ(FindObjectBySerial(0x40000002), nullptr);
}

TEST_F(Lookup, ADyingMobileIsNoLongerFoundByItsOldSerial) {
    auto* mobile = new Mobile(0x00000050, 400, 0);
    // Dying sets the top bit of the serial, 0x50 becoming 0x80000050, which frees the old serial
    // for a new mobile while the dying one can still be found.
    mobile->PlayDeathAnimation(0, true);
    EXPECT_EQ(FindObjectBySerial(0x50), nullptr);
    EXPECT_EQ(FindObjectBySerial(0x80000050), mobile);
    auto* reborn = new Mobile(0x00000050, 400, 0);
    EXPECT_EQ(FindObjectBySerial(0x50), reborn);
}

TEST_F(Lookup, TheIndexAnswersAsTheWalkWould) {
    // The fixed seed repeats the same sequence on every run. With only 40 serials for 3000 rounds
    // duplicates are frequent, and creating, releasing and renumbering all have to keep the index
    // in step with the list.
    std::mt19937 random(7);
    std::vector<Weak<DynamicObject>> objects;
    const ServerObjectList& list = TheWorldModel().serverObjects;
    for (int round = 0; round < 3000; ++round) {
        const uint32_t serial = 0x40000000u | (random() % 40);
        switch (random() % 4) {
        case 0:
        case 1:
            objects.emplace_back(NewDynamicObject(serial, 1, 0));
            break;
        case 2:
            if (!objects.empty()) {
                // Released objects stay in the vector as handles that give null, so such a pick
                // does nothing in that round.
                if (DynamicObject* object = objects[random() % objects.size()].Get()) {
                    object->Release();
                }
            }
            break;
        default:
            if (!objects.empty()) {
                if (DynamicObject* object = objects[random() % objects.size()].Get()) {
                    object->SetSerial(serial);
                }
            }
            break;
        }
        const uint32_t probe = 0x40000000u | (random() % 40);
        ASSERT_EQ(list.Find(probe), list.FindByWalk(probe)) << "round " << round;
    }
}

TEST_F(Lookup, APlacedObjectIsFoundWithinItsHeight) {
    Tile(300).height = 10;
    StaticObject* low = NewStaticObject(300);
    low->PlaceAt(5, 5, 0);
    StaticObject* high = NewStaticObject(300);
    high->PlaceAt(5, 5, 20);
    // The reach includes the base and excludes the top: height 10 at z 0 covers 0 to 9, and at z
    // 20 it covers 20 to 29.
    struct Case {
        int32_t z;
        StaticObject* expected;
    } const cases[] = {{-1, nullptr}, {0, low},   {9, low},     {10, nullptr},
                       {20, high},    {29, high}, {30, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(FindPlacedObjectAt(5, 5, c.z), c.expected) << "z " << c.z;
    }
    EXPECT_EQ(FindPlacedObjectAt(6, 5, 0), nullptr);
    StaticObject* newest = NewStaticObject(300);
    // At z 6 this object, covering 5 to 14, overlaps the low one, covering 0 to 9, so the order of
    // placing decides.
    newest->PlaceAt(5, 5, 5);
    EXPECT_EQ(FindPlacedObjectAt(5, 5, 6), newest) << "the newest placed first";
}

TEST_F(Lookup, TheGroundStartsFromTheSecondAndFourthCorners) {
    // The mean of the second and fourth corners: (20 + 40) / 2 = 30. Below, (-3 + 0) / 2 is -1.5
    // and becomes -1.
    EXPECT_EQ(GroundStartHeight({10, 20, 30, 40}, false), 30);
    EXPECT_EQ(GroundStartHeight({10, 20, 30, 40}, true), 0) << "under a roof";
    EXPECT_EQ(GroundStartHeight({0, -3, 0, 0}, false), -1) << "rounded towards zero";
}

TEST_F(Lookup, TheTopHeightIsTheHighestObjectTop) {
    Tile(300).height = 10;
    Tile(301).height = 0;
    EXPECT_EQ(GetTopZAt(3, 3), 0);
    NewStaticObject(300)->PlaceAt(3, 3, 5);
    // This top is -20 + 10 = -10, below the other's 5 + 10 = 15, so being placed last does not
    // decide.
    NewStaticObject(300)->PlaceAt(3, 3, -20);
    EXPECT_EQ(GetTopZAt(3, 3), 15);
    EXPECT_EQ(GetTopZAt(3, 4), 0);
}

TEST_F(Lookup, ATopOfMinus127CountsAsZero) {
    // The height 0 puts the object's top at its own z, -127, which gives 0 just as bare ground at
    // -127 does. With height 3 the top is -124, an ordinary value.
    Tile(301).height = 0;
    EXPECT_EQ(TopHeightFrom(3, 3, -127), 0) << "ground alone";
    EXPECT_EQ(TopHeightFrom(3, 3, -126), -126);
    NewStaticObject(301)->PlaceAt(3, 3, -127);
    EXPECT_EQ(TopHeightFrom(3, 3, -200), 0) << "the highest object reaches -127";
    Tile(300).height = 3;
    NewStaticObject(300)->PlaceAt(3, 3, -127);
    EXPECT_EQ(TopHeightFrom(3, 3, -200), -124);
}

TEST_F(Lookup, TheAnimationIdIsThatOfTheGraphicAlone) {
    Tile(400).animationId = 77;
    Tile(401).animationId = 88;
    StaticObject* object = NewStaticObject(400);
    // Adding the increment would lead to graphic 401 and its animation 88.
    object->graphicIncrement = 1;
    EXPECT_EQ(GetTileAnimId(object), 77);
    EXPECT_EQ(GetTileAnimId(nullptr), -1);
}

} // namespace
