/*
 * Checks what happens when objects enter, move within and leave the world. PlaceAt links an object
 * into the placed list and, by its tile data, into the foliage, animation and light lists;
 * RemoveFromWorld undoes that and MoveTo links it again at the front. Tile flags, season and
 * options must be set before PlaceAt, which reads them. Further tests cover the rules for stacks,
 * movability, tile values and distance, and the purge that empties the world around the player.
 */
#include "core/call_hook.h"
#include "tests/world/world_fixture.h"

#include "world/container.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_update_services.h"
#include "world/world_view_requests.h"

namespace {

using Placement = WorldFixture;

struct FoliageCase {
    int32_t season;
    bool treeCanopies;
    uint16_t graphic;
    bool drawn;
};

class FoliagePlacement : public WorldFixture, public ::testing::WithParamInterface<FoliageCase> {};

// Foliage enters both lists in each row; the season decides only whether it is also put into its
// cell for drawing. Code that walks the foliage list can therefore still find a hidden tree.
TEST_P(FoliagePlacement, FoliageIsListedAndDrawnByTheSeasonRule) {
    const FoliageCase c = GetParam();
    Tile(c.graphic).flags = TileFlags::Foliage;
    TheWorldModel().CurrentSeason = c.season;
    SetBoolOption(u"TreeCanopies", c.treeCanopies);
    StaticObject* tree = NewStaticObject(c.graphic);
    tree->PlaceAt(1, 2, 3);
    const WorldModel& model = TheWorldModel();
    EXPECT_TRUE(model.foliage.Contains(*tree));
    EXPECT_TRUE(model.placedObjects.Contains(*tree));
    EXPECT_EQ(tree->inCell, c.drawn);
}

// Seasons 3 and 4 hide foliage, and the TreeCanopies option shows it again in season 3. Some
// graphics are drawn regardless: 0x3EEC is still drawn in season 4, while the next one, 0x3EED, is
// hidden.
INSTANTIATE_TEST_SUITE_P(
    Seasons, FoliagePlacement,
    ::testing::Values(FoliageCase{0, false, 0x0CCA, true}, FoliageCase{3, false, 0x0CCA, false},
                      FoliageCase{4, false, 0x0CCA, false}, FoliageCase{3, true, 0x0CCA, true},
                      FoliageCase{3, false, 1, true}, FoliageCase{3, false, 0x3E3F, true},
                      FoliageCase{4, false, 0x3EEC, true}, FoliageCase{4, false, 0x3EED, false}));

TEST_F(Placement, PlacingLinksByTileFlags) {
    Tile(10).flags = TileFlags::Animated;
    Tile(11).flags = TileFlags::LightSource;
    Tile(12).flags = 0;
    StaticObject* animated = NewStaticObject(10);
    StaticObject* light = NewStaticObject(11);
    StaticObject* plain = NewStaticObject(12);
    // No flag is set for this graphic, so its place in the light list can come only from the
    // graphic number.
    StaticObject* lamp = NewStaticObject(0x3E05);
    for (StaticObject* object : {animated, light, plain, lamp}) {
        object->PlaceAt(1, 1, 0);
    }
    const WorldModel& model = TheWorldModel();
    EXPECT_TRUE(model.animatedObjects.Contains(*animated));
    EXPECT_FALSE(model.animatedObjects.Contains(*plain));
    EXPECT_TRUE(model.lightSources.Contains(*light));
    EXPECT_TRUE(model.lightSources.Contains(*lamp)) << "a light graphic without the flag";
    EXPECT_EQ(light->inLightList, 1);
    EXPECT_FALSE(model.lightSources.Contains(*plain));
    EXPECT_EQ(model.placedObjects.Front(), lamp) << "newest placed first";
    EXPECT_EQ(model.placedObjects.Back(), animated);
    EXPECT_EQ(plain->detached, 0);

    light->RemoveFromWorld();
    EXPECT_FALSE(model.lightSources.Contains(*light));
    EXPECT_EQ(light->inLightList, 0);
    EXPECT_FALSE(model.placedObjects.Contains(*light));
    EXPECT_FALSE(light->inCell);
    EXPECT_EQ(light->detached, 1);
    // The object was placed first and so stands at the back. Moving it takes it to the front like
    // a new arrival, and its link in the animated list must survive.
    animated->MoveTo(7, 8, 9);
    EXPECT_EQ(animated->x, 7);
    EXPECT_EQ(model.placedObjects.Front(), animated);
    EXPECT_TRUE(model.animatedObjects.Contains(*animated));
}

TEST_F(Placement, ThePlayersPersonalLightFollowsItIntoAndOutOfTheWorld) {
    CreatePlayerMobile(0x10);
    PlayerMobile* player = ThePlayer();
    // The personal light counts as a change to the global level. Going from 0 to 5 raises 10 to
    // 15, and setting 5 again adds nothing.
    CallHook(&WorldViewRequests::setGlobalLightLevel, 10);
    player->SetPersonalLight(5);
    EXPECT_EQ(CallHook(&WorldViewRequests::globalLightLevel), 15) << "changed by the difference";
    player->SetPersonalLight(5);
    EXPECT_EQ(CallHook(&WorldViewRequests::globalLightLevel), 15) << "an unchanged level changes nothing";
    CallHook(&WorldViewRequests::setGlobalLightLevel, 28);
    // Entering the world adds the personal 5, and 28 + 5 = 33 is cut to 31. Leaving takes it off
    // again, and 3 - 5 = -2 is cut to 0.
    player->PlaceAt(1, 1, 0);
    EXPECT_EQ(CallHook(&WorldViewRequests::globalLightLevel), 31) << "clamped";
    CallHook(&WorldViewRequests::setGlobalLightLevel, 3);
    player->RemoveFromWorld();
    EXPECT_EQ(CallHook(&WorldViewRequests::globalLightLevel), 0) << "clamped at the other end";
}

TEST_F(Placement, ThePileGraphicShowsByAmount) {
    struct Case {
        uint16_t amount;
        int32_t step;
    } const cases[] = {{1, 0}, {2, 1}, {5, 1}, {6, 2}};
    for (const Case& c : cases) {
        StaticObject* pile = NewStaticObject(3821);
        pile->amount = c.amount;
        EXPECT_TRUE(pile->IsPileGraphic());
        Tile(3821).flags = TileFlags::Stackable;
        EXPECT_FALSE(pile->IsStack()) << "a pile is never a stack";
        pile->Release();
    }
    // An ordinary graphic needs both the stackable flag and an amount above 1 to be a stack: 2 is
    // one, 1 is not.
    StaticObject* coins = NewStaticObject(100);
    Tile(100).flags = TileFlags::Stackable;
    coins->amount = 2;
    EXPECT_TRUE(coins->IsStack());
    coins->amount = 1;
    EXPECT_FALSE(coins->IsStack());
}

TEST_F(Placement, AnItemIsMovableByFlagOrWeight) {
    struct Case {
        uint8_t flags;
        uint8_t weight;
        // The limit is inclusive: weight 90 can be moved and 91 cannot. Status flag 0x20 overrides
        // the weight, even 255.
        bool movable;
    } const cases[] = {{0, 90, true}, {0, 91, false}, {0x20, 255, true}, {0, 0, true}};
    for (const Case& c : cases) {
        Tile(500).weight = c.weight;
        DynamicObject* item = NewDynamicObject(0x40000001, 500, 0);
        item->statusFlags = c.flags;
        EXPECT_EQ(item->IsMovable(), c.movable) << int(c.flags) << " " << int(c.weight);
        item->Release();
    }
    // The tile weight is still 0 from the last case, which would let an item move, so the refusal
    // comes from the object being a static.
    EXPECT_FALSE(NewStaticObject(500)->IsMovable()) << "map statics never move";
}

TEST_F(Placement, AMobileIsNeverMovable) {
    Tile(400).weight = 0;
    Mobile mobile(0x20, 400, 0);
    // Weight 0 and the movable flag would each be enough for an item. Mobiles and the player must
    // refuse in spite of both.
    mobile.statusFlags = ObjectStatus::Movable;
    EXPECT_FALSE(mobile.IsMovable());
    PlayerMobile player(0x21, 400, 0);
    player.statusFlags = ObjectStatus::Movable;
    EXPECT_FALSE(player.IsMovable());
}

TEST_F(Placement, TheTileValueIsTheLightNumberOfGraphicPlusIncrement) {
    // The low word, 7, becomes the amount of a new static. GetTileValue does not read this field
    // but the light number: increment 0 reads tile 600, and increment 1 reads tile 601.
    Tile(600).value = 0x00050007;
    Tile(600).lightId = 0x0102;
    Tile(601).lightId = 0x0304;
    StaticObject* lamp = NewStaticObject(600);
    EXPECT_EQ(lamp->GetTileValue(), 0x0102);
    EXPECT_EQ(lamp->amount, 7) << "the value field's low word is the amount";
    DynamicObject* item = NewDynamicObject(0x40000001, 600, 1);
    EXPECT_EQ(item->GetTileValue(), 0x0304);
    Mobile mobile(0x20, 600, 0);
    // A mobile gives 1 and ignores the light number 0x0102 that its graphic would select.
    EXPECT_EQ(mobile.GetTileValue(), 1);
}

TEST_F(Placement, RangeIsMeasuredFromTheOutermostOwner) {
    auto* bag = new Container(0x40000001, 0xE75, 0, true);
    bag->PlaceAt(100, 100, 0);
    DynamicObject* coin = NewDynamicObject(0x40000002, 0xEED, 0);
    // The coin's own position, 40 and 50, is a place inside the bag. Measured from the bag at
    // (100, 100), the cell (101, 102) is 2 away and passes, while (103, 100) is 3 away and fails.
    Container::InsertChild(coin, bag, 40, 50, 0);
    EXPECT_TRUE(coin->IsWithin(2, 101, 102));
    EXPECT_FALSE(coin->IsWithin(2, 103, 100));
    // No player has set a range here, and the limit is then 18 cells: a centre at 118 still
    // reaches the bag, one at 119 does not.
    TerrainCentre() = {118, 100, 0};
    EXPECT_TRUE(coin->IsInUpdateRange());
    TerrainCentre() = {119, 100, 0};
    EXPECT_FALSE(coin->IsInUpdateRange());
}

TEST_F(Placement, AWalkingMobileIsMeasuredFromItsLastQueuedStep) {
    auto* mobile = new Mobile(0x20, 400, 0);
    mobile->PlaceAt(10, 10, 0);
    mobile->steps[0] = {11, 10, 0, 0, 400, 0};
    mobile->steps[1] = {12, 10, 0, 0, 400, 0};
    // The step before stepCount is the last one, here steps[1] at (12, 10). With range 0 only that
    // cell matches, although the mobile still stands at (10, 10).
    mobile->stepCount = 2;
    EXPECT_TRUE(mobile->IsWithin(0, 12, 10));
    EXPECT_FALSE(mobile->IsWithin(0, 10, 10));
}

TEST_F(Placement, ThePlayerIsAlwaysWithinRange) {
    CreatePlayerMobile(0x10);
    ThePlayer()->PlaceAt(0, 0, 0);
    EXPECT_TRUE(ThePlayer()->IsWithin(1, 500, 500));
}

TEST_F(Placement, PurgingReleasesEveryPlacedObjectButThePlayer) {
    CreatePlayerMobile(0x10);
    PlayerMobile* player = ThePlayer();
    player->PlaceAt(1, 1, 0);
    DynamicObject* worn = NewDynamicObject(0x40000005, 0x1515, 0);
    // A worn item and an item in a chest are reached only through their owners, so the purge has
    // to release them along with what is placed directly. The chest and its content go entirely,
    // while the player loses what it wears.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(worn, player, 5));
    auto* chest = new Container(0x40000001, 0xE40, 0, true);
    chest->PlaceAt(2, 2, 0);
    Container::InsertChild(NewDynamicObject(0x40000002, 0xEED, 0), chest, 1, 1, 0);
    NewStaticObject(3)->PlaceAt(3, 3, 0);
    PurgeWorldObjects();
    const WorldModel& model = TheWorldModel();
    EXPECT_TRUE(model.placedObjects.Empty());
    EXPECT_EQ(model.serverObjects.Size(), 0u);
    EXPECT_EQ(model.staticPool.LiveCount(), 0u);
    EXPECT_EQ(model.serverObjectPool.LiveCount(), 0u);
    // The same player object must survive, since other code holds on to it through ThePlayer. It
    // is merely taken out of the world, and its layer is set to null so that it does not point to
    // the released item.
    ASSERT_EQ(ThePlayer(), player);
    EXPECT_EQ(player->detached, 1);
    EXPECT_EQ(player->layers[5], nullptr);
}

} // namespace
