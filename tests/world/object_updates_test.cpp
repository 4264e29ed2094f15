/*
 * Feeds object descriptions to UpdateWorldObject and AddItemToContainer and checks what the world
 * model holds afterwards. A description is matched by serial: an unknown serial makes an object
 * whose class depends on the serial, the graphic and the tile flags, while a known one is moved or
 * changed or, for a mobile, given a queued step. Tile flags, hooks and the player have to be set
 * before the update that reads them, because the choices are made inside that call. The tests
 * share a fixed terrain centre, from which both the map seam and the update range are judged.
 */
#include "tests/world/world_fixture.h"

#include "world/container.h"
#include "world/game_window_requests.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_mobile.h"
#include "world/player_services.h"

namespace {

// A serial with this bit makes an item and one without it makes a mobile: ItemBit | 5 becomes a
// pooled item below, 0x0123 a mobile.
constexpr uint32_t ItemBit = 0x40000000u;
// Both coordinates of the terrain centre. Tests write positions as offsets from it, so that an
// offset is also the distance compared with the update range.
constexpr int32_t Centre = 100;

class ObjectUpdates : public WorldFixture {
  protected:
    // The centre is written after the base set-up, so this value is the one in force when a test
    // body starts. A test that needs another centre, such as the one at the map seam, overwrites
    // it before its first update.
    void SetUp() override {
        WorldFixture::SetUp();
        TerrainCentre() = {Centre, Centre, 0};
    }

    // Fields not set here keep the defaults of ObjectDescription, so a test that cares about
    // height, hue, direction or flags sets them on the returned value.
    static ObjectDescription Item(uint32_t serial, uint16_t graphic, int32_t x, int32_t y) {
        ObjectDescription description;
        description.serial = serial;
        description.graphic = graphic;
        description.amount = 1;
        description.x = x;
        description.y = y;
        return description;
    }

    // Body 400 and direction 2 are the baseline the step tests compare against. Repeating a call
    // with the same arguments must describe an unchanged mobile, or the queue counts below would
    // be wrong.
    static ObjectDescription MobileAt(uint32_t serial, int32_t x, int32_t y, uint8_t direction = 2) {
        ObjectDescription description;
        description.serial = serial;
        description.graphic = 400;
        description.x = x;
        description.y = y;
        description.direction = direction;
        return description;
    }

    // Gives null both for an unknown serial and for an object that is no mobile, which makes the
    // static_cast valid. Some callers dereference the result at once, so they first need an update
    // that is known to have made the mobile.
    static Mobile* FindMobile(uint32_t serial) {
        DynamicObject* object = FindObjectBySerial(serial);
        return object != nullptr && object->IsMobile() ? static_cast<Mobile*>(object) : nullptr;
    }
};

// One row of the class choice. The text in made has to match one of the words that the test
// derives from the finished object.
struct CreationCase {
    const char* name;
    uint32_t serial;
    uint16_t graphic;
    uint32_t tileFlags;
    const char* made;
};

class CreationByGraphic : public ObjectUpdates, public ::testing::WithParamInterface<CreationCase> {
  protected:
    // Holds the last spellbook made by the hook. The hook lambda captures nothing, so it reaches
    // the pointer through this function-local static, which outlives a single row and must be set
    // to null before each use.
    static Container*& MadeSpellbook() {
        static Container* made = nullptr;
        return made;
    }
};

TEST_P(CreationByGraphic, TheFirstMatchingRuleChoosesTheClass) {
    const CreationCase& c = GetParam();
    Tile(c.graphic).flags = c.tileFlags;
    MadeSpellbook() = nullptr;
    // A nonzero type marks a spellbook graphic. Only 3834 gets one here, so the plain container
    // row, with graphic 0x0E75, falls through to the container flag.
    TheGameWindowRequests().spellbookType = [](uint16_t graphic) { return graphic == 3834 ? 1 : 0; };
    TheGameWindowRequests().createSpellbook = [](uint32_t serial, uint16_t graphic, int8_t increment) {
        return MadeSpellbook() = new Container(serial, graphic, increment, true);
    };
    ASSERT_TRUE(UpdateWorldObject(Item(c.serial, c.graphic, Centre, Centre))) << c.name;
    DynamicObject* object = FindObjectBySerial(c.serial);
    ASSERT_NE(object, nullptr) << c.name;
    // The spellbook made by the hook is itself a Container, so it is recognised by its address
    // before any class question is asked; asked later, it would be reported as a container. The
    // pool origin comes last because it describes where an object is stored and not its class.
    const std::string made = object == MadeSpellbook()                            ? "spellbook"
                             : object->IsMobile()                                 ? "mobile"
                             : object->IsCorpse()                                 ? "corpse"
                             : object->IsMapItem()                                ? "map"
                             : object->IsContainer()                              ? "container"
                             : object->Origin() == ObjectOrigin::ServerObjectPool ? "pooled item"
                                                                                  : "?";
    EXPECT_EQ(made, c.made) << c.name;
}

// Rows carry flags that would also satisfy a later rule, so a changed rule order shows up as a
// wrong class. Graphic 0x2006 has the container flag and must still become a corpse, and 0x14EB
// has both the map and the container flag and must become a map.
INSTANTIATE_TEST_SUITE_P(
    Rules, CreationByGraphic,
    ::testing::Values(CreationCase{"the corpse graphic, whatever its flags", ItemBit | 1, 0x2006,
                                   TileFlags::Container, "corpse"},
                      CreationCase{"the map flag before the container flag", ItemBit | 2, 0x14EB,
                                   TileFlags::MapItem | TileFlags::Container, "map"},
                      CreationCase{"a spellbook graphic before the container flag", ItemBit | 3, 3834,
                                   TileFlags::Container, "spellbook"},
                      CreationCase{"the container flag", ItemBit | 4, 0x0E75, TileFlags::Container,
                                   "container"},
                      CreationCase{"anything else", ItemBit | 5, 0x0EED, TileFlags::Stackable, "pooled item"},
                      CreationCase{"a serial without the item bit", 0x0123, 400, 0, "mobile"}),
    [](const ::testing::TestParamInfo<CreationCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(ObjectUpdates, ANewItemTakesItsDescription) {
    ObjectDescription description = Item(ItemBit | 7, 0x0EED, Centre + 3, Centre - 2);
    description.graphicIncrement = 2;
    description.amount = 25;
    description.z = -5;
    description.direction = 0x83;
    // 0x4BB8 is 0x4000 plus 0x0BB8, which is 3000. The number is replaced by 1 while bit 14
    // survives, giving the 0x4001 expected below for both the stored and the drawn hue.
    description.hue = 0x4BB8;
    description.flags = 0x20;
    ASSERT_TRUE(UpdateWorldObject(description));
    DynamicObject* item = FindObjectBySerial(ItemBit | 7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, Centre + 3);
    EXPECT_EQ(item->y, Centre - 2);
    EXPECT_EQ(item->z, -5);
    EXPECT_EQ(item->graphic, 0x0EED);
    EXPECT_EQ(item->graphicIncrement, 2);
    EXPECT_EQ(item->amount, 25);
    EXPECT_EQ(item->direction, 0x83) << "an item keeps the whole byte";
    EXPECT_EQ(item->hue, 0x4001) << "hue 3000 with bit 14 reads as 1";
    EXPECT_EQ(item->drawHue, 0x4001);
    EXPECT_EQ(item->statusFlags, 0x20);
    EXPECT_EQ(item->detached, 0);
    EXPECT_TRUE(TheWorldModel().placedObjects.Contains(*item));
}

TEST_F(ObjectUpdates, AKnownItemMovesAndAnItemInAContainerComesOutIntoTheWorld) {
    Tile(0x0E75).flags = TileFlags::Container;
    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 1, 0x0E75, Centre, Centre)));
    // The third value is the graphic increment, the fourth the amount, the seventh the serial of
    // the container and the last the hue. The container must be in the world already, which is why
    // the bag is made first.
    ContainerItemDescription inside{ItemBit | 2, 0x0EED, 0, 3, 40, 50, ItemBit | 1, 0};
    ASSERT_TRUE(AddItemToContainer(inside));
    auto* bag = static_cast<Container*>(FindObjectBySerial(ItemBit | 1));
    DynamicObject* coin = FindObjectBySerial(ItemBit | 2);
    ASSERT_EQ(coin->Owner(), bag);

    // The coin is still a child of the bag when this world position arrives. The update has to
    // unlink it from its owner before placing it; otherwise it would be both in the bag and in the
    // placed list.
    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 2, 0x0EED, Centre + 1, Centre + 1)));
    EXPECT_EQ(FindObjectBySerial(ItemBit | 2), coin) << "updated, not made again";
    EXPECT_EQ(coin->Owner(), nullptr);
    EXPECT_EQ(bag->CountChildren(), 0);
    EXPECT_EQ(coin->x, Centre + 1);
    EXPECT_TRUE(TheWorldModel().placedObjects.Contains(*coin));

    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 2, 0x0EEE, Centre + 2, Centre)));
    EXPECT_EQ(coin->x, Centre + 2);
    EXPECT_EQ(coin->graphic, 0x0EEE);
    EXPECT_EQ(TheWorldModel().placedObjects.Front(), coin);
}

// One coordinate on an axis of the given size. The same function serves both axes, so a row for
// the height of the map differs only in its size.
struct WrapCase {
    const char* name;
    int32_t centre;
    int32_t value;
    int32_t size;
    int32_t expected;
};

class SeamWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(SeamWrap, ObjectsAcrossTheSeamLieBeyondTheEdge) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(WrapAcrossSeam(c.value, c.centre, c.size), c.expected) << c.name;
}

// On the east side the size is added: 6126 is 6144 - 18, the first centre that wraps, and value 18
// then becomes 18 + 6144 = 6162, while centre 6125 leaves it at 18. On the west side the size is
// subtracted: centre 5 turns 6140 into -4. Centre 18 or value 6126 is already outside that case,
// and a centre beyond the map, 7000, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Edges, SeamWrap,
    ::testing::Values(WrapCase{"both near the west edge: no seam between them", 5, 2, 6144, 2},
                      WrapCase{"the player at the east edge, the object across the seam", 6140, 2, 6144,
                               6146},
                      WrapCase{"the player on the west side, the object across the seam", 5, 6140, 6144, -4},
                      WrapCase{"both limits of the east side", 6126, 18, 6144, 6162},
                      WrapCase{"a centre short of the east margin", 6125, 18, 6144, 18},
                      WrapCase{"an object short of the east margin", 17, 6126, 6144, 6126},
                      WrapCase{"a centre past the west margin", 18, 6140, 6144, 6140},
                      WrapCase{"the height of the map", 4090, 3, 4096, 4099},
                      WrapCase{"a centre outside the map", 7000, 2, 6144, 2}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(ObjectUpdates, AnObjectAcrossTheSeamIsPlacedBeyondTheEdge) {
    // Centre 6140 is within 18 cells of the east edge of a map 6144 wide, so x 2 is stored as 2 +
    // 6144 = 6146. The object then lies 6 cells from the centre and not 6138, which keeps it
    // inside the update range.
    TerrainCentre() = {6140, 2000, 0};
    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 1, 0x0EED, 2, 2000)));
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1)->x, 6146);
}

// With a range of 10, an object 10 cells away stays and one 11 cells away goes. A false result
// means that the serial can no longer be found after the call, so a caller must not keep a pointer
// to that object.
TEST_F(ObjectUpdates, AnObjectOutsideTheUpdateRangeIsReleasedInTheSameCall) {
    CreatePlayerMobile(0x10);
    ThePlayer()->SetUpdateRange(10);
    // Taken after the player is made, so that the later comparison counts just what the three
    // updates leave behind: one item.
    const size_t pooled = TheWorldModel().serverObjectPool.LiveCount();
    EXPECT_TRUE(UpdateWorldObject(Item(ItemBit | 1, 0x0EED, Centre + 10, Centre)));
    EXPECT_FALSE(UpdateWorldObject(Item(ItemBit | 2, 0x0EED, Centre + 11, Centre)));
    EXPECT_FALSE(UpdateWorldObject(MobileAt(0x20, Centre, Centre - 11)));
    EXPECT_NE(FindObjectBySerial(ItemBit | 1), nullptr);
    EXPECT_EQ(FindObjectBySerial(ItemBit | 2), nullptr);
    EXPECT_EQ(FindObjectBySerial(0x20), nullptr);
    EXPECT_EQ(TheWorldModel().serverObjectPool.LiveCount(), pooled + 1);
    EXPECT_EQ(TheWorldModel().mobileCount, 1) << "only the player";
}

TEST_F(ObjectUpdates, AMobileQueuesItsStepsAndTheFifthUpdateMakesItJump) {
    ASSERT_TRUE(UpdateWorldObject(MobileAt(0x20, Centre, Centre)));
    Mobile* mobile = FindMobile(0x20);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->stepCount, 0) << "a new mobile stands where it was made";
    // Up to four steps can wait. Each update differs from the step queued before it, not from the
    // position of the mobile, which stays at the centre throughout the loop.
    for (int32_t step = 1; step <= 4; ++step) {
        UpdateWorldObject(MobileAt(0x20, Centre + step, Centre));
        EXPECT_EQ(mobile->stepCount, step);
    }
    EXPECT_EQ(mobile->x, Centre) << "queued steps wait for the world pass";
    EXPECT_EQ(mobile->steps[3].x, Centre + 4);

    // With four steps waiting there is no room for a fifth, so the queue is emptied and the mobile
    // is put straight on the new cell with the new direction. Its earlier steps are never walked.
    UpdateWorldObject(MobileAt(0x20, Centre + 5, Centre + 1, 3));
    EXPECT_EQ(mobile->stepCount, 0);
    EXPECT_EQ(mobile->x, Centre + 5);
    EXPECT_EQ(mobile->y, Centre + 1);
    EXPECT_EQ(mobile->direction, 3);
    EXPECT_EQ(mobile->stepFramesLeft, 1);
}

// With queueFirst set, one step is queued before the update under test, so the comparison is with
// that step and not with the standing mobile. The offset dx counts from whichever of the two
// applies, and queued is the number of steps the tested update adds.
struct QueueCase {
    const char* name;
    bool queueFirst;
    uint8_t direction;
    int32_t dx;
    uint8_t flags;
    uint16_t body;
    int32_t queued;
};

class StepQueue : public ObjectUpdates, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(StepQueue, OnlyAChangeFromTheLastStepIsQueued) {
    const QueueCase& c = GetParam();
    ASSERT_TRUE(UpdateWorldObject(MobileAt(0x20, Centre, Centre, 2)));
    int32_t expected = c.queued;
    if (c.queueFirst) {
        UpdateWorldObject(MobileAt(0x20, Centre + 1, Centre, 2));
        ++expected;
    }
    // The position starts from the last known one. In the move row a step to Centre + 1 is already
    // queued, so dx 1 describes Centre + 2 and the expected count is 1 + 1 = 2.
    ObjectDescription next = MobileAt(0x20, Centre + (c.queueFirst ? 1 : 0) + c.dx, Centre, c.direction);
    next.flags = c.flags;
    next.graphic = c.body;
    UpdateWorldObject(next);
    EXPECT_EQ(FindMobile(0x20)->stepCount, expected) << c.name;
}

// Direction 0x82 is direction 2 with the running bit 0x80. A standing mobile has no queued byte,
// so the bit is compared with its running flag; with a step queued, 0x82 is compared with the byte
// 2 of that step. Both differ and queue a step, as do a new body and new status flags on an
// unmoved mobile.
INSTANTIATE_TEST_SUITE_P(
    Changes, StepQueue,
    ::testing::Values(QueueCase{"a standing mobile told the same", false, 2, 0, 0, 400, 0},
                      QueueCase{"the same as the last queued step", true, 2, 0, 0, 400, 0},
                      QueueCase{"a turn", false, 4, 0, 0, 400, 1},
                      QueueCase{"the running bit against the running flag", false, 0x82, 0, 0, 400, 1},
                      QueueCase{"the running bit against the queued byte", true, 0x82, 0, 0, 400, 1},
                      QueueCase{"a new body", false, 2, 0, 0, 401, 1},
                      QueueCase{"new status flags", false, 2, 0, 0x40, 400, 1},
                      QueueCase{"a move", true, 2, 1, 0, 400, 1}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return "Row" + std::to_string(info.index); });

TEST_F(ObjectUpdates, AnyUpdateEndsIdlingAndANewHueShowsAtOnce) {
    ASSERT_TRUE(UpdateWorldObject(MobileAt(0x20, Centre, Centre)));
    Mobile* mobile = FindMobile(0x20);
    // Set by hand so that the next update has something to end. That update differs only in hue,
    // which shows that idling ends even when no step is queued.
    mobile->idle = true;
    ObjectDescription recoloured = MobileAt(0x20, Centre, Centre);
    recoloured.hue = 33;
    UpdateWorldObject(recoloured);
    EXPECT_FALSE(mobile->idle);
    EXPECT_EQ(mobile->stepCount, 0) << "a hue is no step";
    EXPECT_EQ(mobile->hue, 33);
    EXPECT_EQ(mobile->drawHue, 33);
}

TEST_F(ObjectUpdates, AFollowedMobileOutOfReachEndsFollowing) {
    // Static because the hook lambda captures nothing, and cleared because it would otherwise keep
    // lines from an earlier run of this test.
    static std::vector<std::string> messages;
    messages.clear();
    TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
        messages.push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
    };
    CreatePlayerMobile(0x10);
    // Following needs both the flag and the serial, and the player must have a position, since the
    // distance to the followed mobile is taken from it.
    ThePlayer()->following = true;
    ThePlayer()->followedSerial = 0x20;
    ThePlayer()->PlaceAt(Centre, Centre, 0);

    ASSERT_TRUE(UpdateWorldObject(MobileAt(0x20, Centre + 3, Centre)));
    EXPECT_TRUE(messages.empty()) << "within 3 cells nothing is searched";
    EXPECT_TRUE(ThePlayer()->following);
    // No terrain is loaded, so the search towards the queued step finds no path.
    UpdateWorldObject(MobileAt(0x20, Centre + 4, Centre));
    ASSERT_EQ(messages.size(), 1u);
    // The followed mobile still stands at Centre + 3, but its queued step is 4 cells from the
    // player, one more than the 3 allowed without a search. The recorded text starts with hue 0
    // and font 3, in the order the hook receives them.
    EXPECT_EQ(messages[0], "0 3 Can't get there (follow)");
    EXPECT_FALSE(ThePlayer()->following);
}

TEST_F(ObjectUpdates, ContainerItemsGoIntoKnownContainersOnly) {
    Tile(0x0E75).flags = TileFlags::Container;
    CreatePlayerMobile(0x10);
    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 1, 0x0E75, Centre, Centre)));
    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 2, 0x0EED, Centre, Centre)));

    // Serial 9 names nothing, and serial 2 names an item whose tile has no container flag. Both
    // calls must refuse before making the item, so serial 5 stays unknown.
    EXPECT_FALSE(AddItemToContainer({ItemBit | 5, 0x0EED, 0, 1, 0, 0, ItemBit | 9, 0})) << "unknown";
    EXPECT_FALSE(AddItemToContainer({ItemBit | 5, 0x0EED, 0, 1, 0, 0, ItemBit | 2, 0})) << "no container";
    EXPECT_EQ(FindObjectBySerial(ItemBit | 5), nullptr);

    ASSERT_TRUE(AddItemToContainer({ItemBit | 5, 0x0EED, 1, 7, 20, 30, 0x10, 0x8000}));
    DynamicObject* carried = FindObjectBySerial(ItemBit | 5);
    EXPECT_EQ(carried->Owner(), ThePlayer()) << "the player's serial names the player";
    EXPECT_EQ(carried->amount, 7);
    EXPECT_EQ(carried->hue, 0x8000);
    EXPECT_EQ(carried->graphicIncrement, 1);

    // The same serial again replaces the old object.
    ASSERT_TRUE(AddItemToContainer({ItemBit | 5, 0x0EEE, 0, 2, 1, 2, ItemBit | 1, 0}));
    // The serial has to be looked up again, because carried pointed to the object that was
    // replaced. The player's child count of 0 below shows that the old object was also unlinked
    // from its former owner.
    DynamicObject* moved = FindObjectBySerial(ItemBit | 5);
    EXPECT_EQ(moved->graphic, 0x0EEE);
    EXPECT_EQ(moved->Owner(), FindObjectBySerial(ItemBit | 1));
    EXPECT_EQ(ThePlayer()->CountChildren(), 0);
}

// The item serial in a row is that of an object already in the world, and the container serial
// names where the new item should go.
struct ReplacementCase {
    const char* name;
    uint32_t itemSerial;
    uint32_t containerSerial;
};

class HostileContainerItems : public ObjectUpdates, public ::testing::WithParamInterface<ReplacementCase> {};

// An arriving item replaces the object that has its serial. If that object is the target
// container, or holds it, the replacement would destroy the place the item is about to enter, so
// the call must refuse and leave the old objects alone.
TEST_P(HostileContainerItems, AnItemNeverReplacesWhatHoldsItsContainer) {
    const ReplacementCase& c = GetParam();
    Tile(0x0E75).flags = TileFlags::Container;
    CreatePlayerMobile(0x10);
    // Builds two chains: bag 1 lies in the world and holds bag 2, while the player holds bag 3.
    // Bag 1 is thus the owner of the target in the second row and the player the owner in the
    // third.
    ASSERT_TRUE(UpdateWorldObject(Item(ItemBit | 1, 0x0E75, Centre, Centre)));
    ASSERT_TRUE(AddItemToContainer({ItemBit | 2, 0x0E75, 0, 1, 0, 0, ItemBit | 1, 0}));
    ASSERT_TRUE(AddItemToContainer({ItemBit | 3, 0x0E75, 0, 1, 0, 0, 0x10, 0}));
    EXPECT_FALSE(AddItemToContainer({c.itemSerial, 0x0EED, 0, 1, 0, 0, c.containerSerial, 0})) << c.name;
    EXPECT_NE(FindObjectBySerial(ItemBit | 1), nullptr) << c.name;
    EXPECT_NE(FindObjectBySerial(ItemBit | 2), nullptr) << c.name;
    EXPECT_NE(ThePlayer(), nullptr) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Serials, HostileContainerItems,
    ::testing::Values(ReplacementCase{"the container itself", ItemBit | 2, ItemBit | 2},
                      ReplacementCase{"the container's own container", ItemBit | 1, ItemBit | 2},
                      ReplacementCase{"the player", 0x10, ItemBit | 3}),
    [](const ::testing::TestParamInfo<ReplacementCase>& info) { return "Row" + std::to_string(info.index); });

} // namespace
