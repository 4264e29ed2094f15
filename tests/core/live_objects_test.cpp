/*
 * Checks objects that can leave the registry of live objects and rejoin it without being
 * destroyed. Each stay in the registry counts as a separate life: a weak handle belongs to the
 * life in which it was made and stays empty once that life is over. The cases also follow the live
 * count and the slot an object holds while it is parked.
 */
#include "core/live_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

struct ParkedRecord : LiveObject {
    int value = 0;
};

TEST(ParkedLiveObjects, HandlesFromAnEarlierLifeReadEmpty) {
    ParkedRecord object;
    const Weak<ParkedRecord> firstLife(&object);
    object.LeaveRegistry();
    // Made between two lives, so it belongs to none and stays empty even after the object rejoins.
    const Weak<ParkedRecord> whileParked(&object);
    EXPECT_FALSE(firstLife);
    EXPECT_FALSE(whileParked);
    EXPECT_FALSE(IsValidObject(&object)) << "a parked object is not alive";
    object.RejoinRegistry();
    EXPECT_TRUE(IsValidObject(&object));
    EXPECT_FALSE(firstLife) << "the first life ended";
    EXPECT_FALSE(whileParked) << "made while no life was going on";
    const Weak<ParkedRecord> secondLife(&object);
    EXPECT_EQ(secondLife.Get(), &object);
    // Leaving and rejoining at once still ends the life, although the object is alive again when
    // the handle is read.
    object.LeaveRegistry();
    object.RejoinRegistry();
    EXPECT_FALSE(secondLife);
}

TEST(ParkedLiveObjects, LeavingOrRejoiningTwiceCountsOnce) {
    const size_t before = TheLiveObjects().LiveCount();
    ParkedRecord object;
    const Weak<ParkedRecord> handle(&object);
    object.RejoinRegistry();
    EXPECT_TRUE(handle) << "rejoining while alive starts no new life";
    EXPECT_EQ(TheLiveObjects().LiveCount(), before + 1);
    object.LeaveRegistry();
    // The second call must not lower the count again, or it would go wrong for the other live
    // objects.
    object.LeaveRegistry();
    EXPECT_EQ(TheLiveObjects().LiveCount(), before);
    object.RejoinRegistry();
    EXPECT_EQ(TheLiveObjects().LiveCount(), before + 1);
}

TEST(ParkedLiveObjects, AParkedObjectKeepsItsSlotFromObjectsBornMeanwhile) {
    auto parked = std::make_unique<ParkedRecord>();
    // Noted before parking: the slot stays reserved, so the newcomer has to get another one and
    // the parked object can return to its own.
    const uint32_t slot = parked->LiveSlot();
    parked->LeaveRegistry();
    ParkedRecord newcomer;
    const Weak<ParkedRecord> newcomerHandle(&newcomer);
    EXPECT_NE(newcomer.LiveSlot(), slot);
    parked->RejoinRegistry();
    EXPECT_EQ(parked->LiveSlot(), slot);
    EXPECT_TRUE(newcomerHandle) << "the parked object's return leaves the newcomer alone";
    EXPECT_TRUE(IsValidObject(&newcomer));
    EXPECT_TRUE(IsValidObject(parked.get()));
}

TEST(ParkedLiveObjects, AParkedObjectThatEndsGivesUpItsSlotAndAddress) {
    const size_t before = TheLiveObjects().LiveCount();
    // Placement into fixed storage guarantees that the second object gets the address of the
    // first, which is the case a handle could confuse.
    alignas(ParkedRecord) std::byte storage[sizeof(ParkedRecord)];
    auto* first = new (storage) ParkedRecord;
    const Weak<ParkedRecord> firstHandle(first);
    const uint32_t slot = first->LiveSlot();
    first->LeaveRegistry();
    // Destroyed while parked: its life has already been taken off the count, so the destructor
    // must not take it off again.
    first->~ParkedRecord();
    EXPECT_EQ(TheLiveObjects().LiveCount(), before);
    // Passed as a plain address, since no object exists there now.
    EXPECT_FALSE(IsValidObject(static_cast<const void*>(storage)));
    auto* second = new (storage) ParkedRecord;
    EXPECT_EQ(second->LiveSlot(), slot) << "the freed slot is taken again";
    EXPECT_TRUE(IsValidObject(second));
    EXPECT_FALSE(firstHandle) << "same address and slot, another object";
    EXPECT_TRUE(Weak<ParkedRecord>(second));
    second->~ParkedRecord();
    EXPECT_FALSE(IsValidObject(static_cast<const void*>(storage)));
}

} // namespace
