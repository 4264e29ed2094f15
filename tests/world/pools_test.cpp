/*
 * Exercises the object pools of the world model: blocks are allocated whole, released objects go
 * back to their pool, and the next request takes the most recently released object first. The
 * tests create objects through the New functions, release them, and read the pool counters or the
 * reused memory. Because an address can come back under a new life, weak handles are checked
 * against reuse too. The last tests end the whole model and compare the count of live objects
 * before and after.
 */
#include "tests/world/world_fixture.h"

#include "world/container.h"
#include "world/land_tiles.h"
#include "world/object_lookup.h"
#include "world/player_services.h"
#include "world/world_startup.h"

#include <vector>

namespace {

using Pools = WorldFixture;

class StaticPoolCounts : public WorldFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(StaticPoolCounts, ReleasingAndCreatingAgainAllocatesNoNewBlock) {
    const size_t count = GetParam();
    auto& pool = TheWorldModel().staticPool;
    std::vector<StaticObject*> objects;
    for (size_t i = 0; i < count; ++i) {
        objects.push_back(NewStaticObject(100));
    }
    // Rounds up to whole blocks: 512 objects give 1023 / 512 = 1 block, 513 give 1024 / 512 = 2.
    const size_t blocks = (count + 511) / 512;
    EXPECT_EQ(pool.AllocatedCount(), blocks * 512);
    EXPECT_EQ(pool.LiveCount(), count);
    for (StaticObject* object : objects) {
        object->Release();
    }
    EXPECT_EQ(pool.LiveCount(), 0u);
    // The second round must be served from the released objects. With 600 objects two blocks stay
    // allocated, 1024 places, and 424 remain free.
    for (size_t i = 0; i < count; ++i) {
        NewStaticObject(100);
    }
    EXPECT_EQ(pool.AllocatedCount(), blocks * 512) << "no new block";
    EXPECT_EQ(pool.LiveCount(), count);
    EXPECT_EQ(pool.FreeCount(), blocks * 512 - count);
}

// The values sit around the block edge: 511 and 512 fit one block, 513 opens the second for a
// single object.
INSTANTIATE_TEST_SUITE_P(Counts, StaticPoolCounts, ::testing::Values(1u, 511u, 512u, 513u, 600u));

TEST_F(Pools, EachClassHasItsBlockSize) {
    // Releasing at once shows that a block stays allocated after its last live object has gone.
    NewStaticObject(1)->Release();
    NewDynamicObject(0x40000001, 1, 0)->Release();
    NewLandTile(3, {1, 2, 3})->Release();
    NewStretchedLandTile(3, {1, 2, 3}, {1, 2, 3, 4})->Release();
    const WorldModel& model = TheWorldModel();
    EXPECT_EQ(model.staticPool.AllocatedCount(), 512u);
    EXPECT_EQ(model.serverObjectPool.AllocatedCount(), 64u);
    EXPECT_EQ(model.landTilePool.AllocatedCount(), 128u);
    EXPECT_EQ(model.stretchedLandTilePool.AllocatedCount(), 128u);
}

TEST_F(Pools, ANewBlocksFirstObjectIsHandedOutFirst) {
    StaticObject* first = NewStaticObject(1);
    StaticObject* second = NewStaticObject(1);
    EXPECT_EQ(second, first + 1);
}

TEST_F(Pools, AStaleHandleToAReleasedObjectFails) {
    DynamicObject* item = NewDynamicObject(0x40000010, 1, 0);
    // The handle is taken while the item lives. Later the same address holds a valid object again,
    // so a handle that compared addresses alone would wrongly read as alive.
    const Weak<DynamicObject> handle(item);
    item->Release();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(IsValidObject(item));
    DynamicObject* reused = NewDynamicObject(0x40000011, 1, 0);
    EXPECT_EQ(reused, item) << "the freed object is reused first";
    EXPECT_FALSE(handle) << "the old handle names the old life";
    EXPECT_EQ(FindObjectBySerial(0x40000010), nullptr);
    EXPECT_EQ(FindObjectBySerial(0x40000011), reused);
}

TEST_F(Pools, EveryObjectRecordsWhereItCameFrom) {
    StaticObject* object = NewStaticObject(1);
    DynamicObject* item = NewDynamicObject(0x40000001, 1, 0);
    auto* heapItem = new Container(0x40000002, 1, 0, true);
    EXPECT_EQ(object->Origin(), ObjectOrigin::StaticPool);
    EXPECT_EQ(item->Origin(), ObjectOrigin::ServerObjectPool);
    EXPECT_EQ(heapItem->Origin(), ObjectOrigin::Heap);
    // One pooled item is live here. Had the heap container entered the pool on release, the free
    // count would be 64 instead of 63.
    const size_t live = TheWorldModel().serverObjectPool.LiveCount();
    heapItem->Release();
    EXPECT_EQ(TheWorldModel().serverObjectPool.LiveCount(), live) << "a heap object never enters a pool";
    EXPECT_EQ(TheWorldModel().serverObjectPool.FreeCount(), 63u);
}

TEST_F(Pools, AReusedStaticStartsAfresh) {
    // The high word is 5 and the low word 7, so an amount of 7 shows which half was read.
    Tile(200).value = 0x00050007;
    Tile(200).hue = 33;
    StaticObject* object = NewStaticObject(200);
    // Position and direction are changed before release so that leftovers of the first life would
    // show in the second.
    object->PlaceAt(5, 6, 7);
    object->direction = 3;
    object->Release();
    StaticObject* again = NewStaticObject(200);
    // Without the same memory coming back, the checks below would prove nothing about resetting.
    ASSERT_EQ(again, object);
    EXPECT_EQ(again->x, -1);
    EXPECT_EQ(again->y, -1);
    EXPECT_EQ(again->z, 0);
    EXPECT_EQ(again->detached, 1);
    EXPECT_EQ(again->direction, 0);
    EXPECT_EQ(again->amount, 7) << "the low word of the tile's value";
    EXPECT_EQ(again->hue, 33);
    EXPECT_EQ(again->drawHue, 33);
    EXPECT_FALSE(TheWorldModel().placedObjects.Contains(*again));
}

TEST_F(Pools, ReleasingALandTileTakesItOutOfItsCell) {
    LandTile* tile = NewLandTile(3, {4, 5, 6});
    EXPECT_EQ(tile->graphic, 3);
    EXPECT_EQ(tile->x, 4);
    tile->AddToGrid();
    // No call takes the tile out of the grid first; Release has to unlink it. The pool keeps the
    // memory, so the tile can still be read afterwards.
    tile->Release();
    EXPECT_FALSE(tile->inCell);
    EXPECT_EQ(TheWorldModel().landTilePool.LiveCount(), 0u);
}

TEST_F(Pools, AHandleToALandTileThatWentBackAndCameOutAgainReadsEmpty) {
    for (const bool stretched : {false, true}) {
        // The two tile types share just the base class here, so one branch is cast to give the
        // conditional a common type.
        WorldObject* tile = stretched
                                ? static_cast<WorldObject*>(NewStretchedLandTile(3, {4, 5, 6}, {1, 2, 3, 4}))
                                : NewLandTile(3, {4, 5, 6});
        const Weak<WorldObject> handle(tile);
        ASSERT_TRUE(handle);
        tile->Release();
        EXPECT_FALSE(handle) << stretched;
        EXPECT_FALSE(IsValidObject(tile)) << "a tile in its pool is not alive";
        WorldObject* again = stretched
                                 ? static_cast<WorldObject*>(NewStretchedLandTile(7, {8, 9, 0}, {0, 0, 0, 0}))
                                 : NewLandTile(7, {8, 9, 0});
        ASSERT_EQ(again, tile) << "the returned tile is handed out first";
        EXPECT_TRUE(IsValidObject(again));
        EXPECT_FALSE(handle) << "the handle names the tile's former life";
        EXPECT_TRUE(Weak<WorldObject>(again));
        again->Release();
    }
}

TEST_F(Pools, AFreshModelEndsEveryObject) {
    NewStaticObject(1)->PlaceAt(1, 1, 0);
    auto* container = new Container(0x40000002, 1, 0, true);
    Container::InsertChild(NewDynamicObject(0x40000003, 1, 0), container, 1, 1, 0);
    const size_t live = TheLiveObjects().LiveCount();
    ResetWorldModel();
    // The three are the placed static, the heap container and the pooled child inside it, so
    // objects outside the pools end as well.
    EXPECT_EQ(TheLiveObjects().LiveCount(), live - 3);
}

} // namespace

namespace {

TEST_F(Pools, StartUpAndShutDownLeaveNothingBehind) {
    const size_t live = TheLiveObjects().LiveCount();
    ASSERT_TRUE(CreatePlayerMobile(0x10));
    EXPECT_TRUE(PlayerObjectExists());
    NewStaticObject(3)->PlaceAt(1, 1, 0);
    DeletePlayerObject();
    EXPECT_FALSE(PlayerObjectExists());
    ReleaseWorldModel();
    EXPECT_EQ(TheLiveObjects().LiveCount(), live);
    // Releasing the model gives the blocks back, whereas releasing single objects keeps them
    // allocated.
    EXPECT_EQ(TheWorldModel().staticPool.AllocatedCount(), 0u);
}

} // namespace
