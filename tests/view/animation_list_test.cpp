/*
 * Exercises the list that steps the running actions of mobiles: how a mobile joins and leaves it,
 * which frame shows after each tick, and what leaving means for a pending death. Mobiles enter
 * through PlayAnimation or AddToAnimationList, and TickAnimationList then advances them. The list
 * is shared state, so the tests look at its size again once an action ends or a mobile is deleted.
 */
#include "tests/view/view_fixture.h"
#include "view/animation_list.h"
#include "world/death_records.h"

#include <memory>

namespace {

class Animations : public ViewFixture {
  protected:
    static Mobile* NewMobile(uint32_t serial) {
        auto* mobile = new Mobile(serial, 400, 0);
        mobile->x = CentreX;
        mobile->y = CentreY;
        mobile->AddToGrid();
        return mobile;
    }
    // The frame shown after each tick until the action ends (-1 once it has).
    static std::vector<int32_t> FramesPerTick(Mobile& mobile, size_t ticks) {
        std::vector<int32_t> frames;
        for (size_t i = 0; i < ticks; ++i) {
            TickAnimationList();
            frames.push_back(mobile.actionState.running ? mobile.actionState.frame : -1);
        }
        return frames;
    }
};

TEST_F(Animations, AddingTwiceKeepsOnePlace) {
    Mobile* mobile = NewMobile(0x10);
    AddToAnimationList(mobile);
    AddToAnimationList(mobile);
    EXPECT_EQ(AnimationListSize(), 1u);
    // The first place is 1, not 0, and -1 marks a mobile that is not in the list.
    EXPECT_EQ(mobile->animationListPlace, 1);
    EXPECT_FALSE(RemoveFromAnimationList(mobile, false));
    EXPECT_EQ(AnimationListSize(), 0u);
    EXPECT_EQ(mobile->animationListPlace, -1);
}

TEST_F(Animations, FramesStepByTheirDelayRepeatsAndDirection) {
    struct Case {
        const char* what;
        int32_t frames;
        int32_t delay;
        int32_t repeats;
        bool backward;
        bool pingPong;
        std::vector<int32_t> shown;
    };
    // A step comes every 2 ticks with delay 0 and every 4 with delay 2. Five frames at delay 0
    // therefore end on tick 10. There and back over three frames shows 0, 1, 2, 1, 0 and also ends
    // on tick 10. A repeat count of 0 plays once, and an action without frames still shows frame 0
    // until its first step.
    const Case cases[] = {
        {"two ticks a frame", 5, 0, 1, false, false, {0, 1, 1, 2, 2, 3, 3, 4, 4, -1, -1}},
        {"a longer delay", 2, 2, 1, false, false, {0, 0, 0, 1, 1, 1, 1, -1}},
        {"three times", 2, 0, 3, false, false, {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, -1}},
        {"there and back", 3, 0, 1, false, true, {0, 1, 1, 2, 2, 1, 1, 0, 0, -1}},
        {"backwards twice", 3, 0, 2, true, false, {2, 1, 1, 0, 0, 2, 2, 1, 1, 0, 0, -1}},
        {"no repeat count", 2, 0, 0, false, false, {0, 1, 1, -1}},
        {"no frames", 0, 0, 1, false, false, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mobile* mobile = NewMobile(0x20);
        mobile->PlayAnimation(6, c.frames, c.delay, c.repeats, c.backward, c.pingPong);
        EXPECT_EQ(FramesPerTick(*mobile, c.shown.size()), c.shown);
        EXPECT_EQ(mobile->actionState.action, 0);
        EXPECT_EQ(AnimationListSize(), 0u);
        delete mobile;
    }
}

TEST_F(Animations, RemovingResolvesAPendingDeathOnlyForOtherMobiles) {
    TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    PlayerMobile* player = ThePlayer();
    player->dying = true;
    AddToAnimationList(player);
    EXPECT_FALSE(RemoveFromAnimationList(player, false));
    EXPECT_FALSE(player->dying);

    Mobile* mobile = NewMobile(0x30);
    // The record ties the corpse's serial to the mobile's. Leaving the list uses it up and returns
    // true, so a second removal finds nothing and returns false.
    AddDeathRecord(0x40000030, 0x30, 3, 1);
    ASSERT_EQ(TheWorldModel().deathRecords.size(), 1u);
    mobile->dying = true;
    AddToAnimationList(mobile);
    EXPECT_TRUE(RemoveFromAnimationList(mobile, false));
    EXPECT_FALSE(mobile->dying);
    EXPECT_TRUE(TheWorldModel().deathRecords.empty());
    EXPECT_FALSE(RemoveFromAnimationList(mobile, false));
}

TEST_F(Animations, AMobileLeavingDuringItsStepLeavesTheOthersRunning) {
    Mobile* first = NewMobile(0x50);
    Mobile* second = NewMobile(0x51);
    Mobile* third = NewMobile(0x52);
    first->PlayAnimation(6, 1, 0, 1, false, false);
    second->PlayAnimation(6, 1, 0, 1, false, false);
    third->PlayAnimation(6, 3, 0, 1, false, false);
    // The one-frame actions end on the second tick, so two neighbours leave in the same pass. The
    // third must still get its step to frame 1 in that pass, neither skipped nor stepped twice.
    TickAnimationList();
    TickAnimationList();
    EXPECT_FALSE(first->actionState.running);
    EXPECT_FALSE(second->actionState.running);
    EXPECT_EQ(third->actionState.frame, 1);
    EXPECT_EQ(AnimationListSize(), 1u);
    delete third;
    EXPECT_EQ(AnimationListSize(), 0u);
    TickAnimationList();
}

} // namespace
