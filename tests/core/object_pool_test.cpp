/*
 * Checks a pool that allocates objects in blocks, here of four, and hands them out again after
 * they are returned. A returned object stays in memory but leaves the registry of live objects, so
 * handles to its former use fail even once it is taken again. The counts of blocks, free and live
 * objects are followed alongside.
 */
#include "core/live_objects.h"
#include "core/object_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Pooled : LiveObject {
    int value = 0;
};

using SmallPool = ObjectPool<Pooled, 4>;

TEST(ObjectPool, ANewBlocksFirstObjectIsTakenFirst) {
    SmallPool pool;
    Pooled* first = pool.Take();
    Pooled* second = pool.Take();
    // A new block is handed out in address order.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(pool.AllocatedCount(), 4u);
    EXPECT_EQ(pool.LiveCount(), 2u);
    EXPECT_EQ(pool.FreeCount(), 2u);
}

TEST(ObjectPool, AReturnedObjectIsTheNextOneTaken) {
    SmallPool pool;
    Pooled* first = pool.Take();
    pool.Take();
    pool.Return(first);
    // The object returned last is taken first, ahead of those never used.
    EXPECT_EQ(pool.Take(), first);
}

TEST(ObjectPool, ABlockIsAddedOnlyWhenEveryObjectIsTaken) {
    SmallPool pool;
    std::vector<Pooled*> taken;
    // Four objects fill the first block and the fifth forces a second one. Both blocks are kept
    // after the returns, hence eight free objects.
    for (int i = 0; i < 5; ++i) {
        taken.push_back(pool.Take());
    }
    EXPECT_EQ(pool.BlockCount(), 2u);
    for (Pooled* object : taken) {
        EXPECT_TRUE(pool.Owns(object));
        pool.Return(object);
    }
    EXPECT_EQ(pool.LiveCount(), 0u);
    EXPECT_EQ(pool.FreeCount(), 8u);
    Pooled stranger;
    EXPECT_FALSE(pool.Owns(&stranger));
}

TEST(ObjectPool, AHandleToAReturnedObjectFailsEvenWhenTheObjectIsTakenAgain) {
    SmallPool pool;
    Pooled* object = pool.Take();
    const Weak<Pooled> handle(object);
    EXPECT_TRUE(IsValidObject(object));
    pool.Return(object);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(IsValidObject(object)) << "a free object is not alive";
    EXPECT_EQ(pool.Take(), object);
    EXPECT_TRUE(IsValidObject(object));
    EXPECT_FALSE(handle) << "the object's former life";
    EXPECT_TRUE(Weak<Pooled>(object));
}

TEST(ObjectPool, FreeObjectsAreNotCountedAsLive) {
    const size_t before = TheLiveObjects().LiveCount();
    {
        SmallPool pool;
        Pooled* object = pool.Take();
        EXPECT_EQ(TheLiveObjects().LiveCount(), before + 1);
        pool.Return(object);
        EXPECT_EQ(TheLiveObjects().LiveCount(), before);
        // Still taken when the pool goes out of scope, so the count can fall back only if the
        // pool's destructor ends it.
        pool.Take();
    }
    EXPECT_EQ(TheLiveObjects().LiveCount(), before) << "the pool's end ends its live objects";
}

} // namespace
