/*
 * Checks how a walking step is drawn over several passes: how many frames it takes, how the view
 * scrolls with it and at what height the walker appears. A step is queued with QueueWalkRequest,
 * acknowledged with ConfirmWalk and then advanced one frame by each UpdatePlayerWalk, which
 * AnimateAll repeats until the queue is empty. The stair and fall tests skip the queue: they set a
 * mobile's previous cell, direction and remaining frames directly and ask it for its draw height.
 */
#include "tests/world/walk_fixture.h"

#include "world/dynamic_object.h"
#include "world/sound_requests.h"
#include "world/walk_services.h"
#include "world/world_view_requests.h"

namespace {

using WalkAnimation = WalkFixture;

// The two numbers of timing are the frames of a walking and of a running step; passes is how many
// UpdatePlayerWalk calls the second step should need.
struct FramesCase {
    const char* name;
    bool mounted;
    bool fast;
    int run;
    AnimInfoPair timing;
    int passes;
};

class FramesPerStep : public WalkFixture, public ::testing::WithParamInterface<FramesCase> {};

// Two equal steps are made and only the second is measured, hence the final position two cells on.
// Confirmations use 0 and 1 because sequence numbers start at 0.
TEST_P(FramesPerStep, AStepTakesTheFramesOfItsBodyAndRiding) {
    const FramesCase c = GetParam();
    AnimInfo()[400] = c.timing;
    if (c.mounted) {
        ASSERT_TRUE(
            DynamicObject::EquipOnLayer(NewDynamicObject(0x40000009, 0x3EA2, 0), player, Layer::Mount));
    }
    player->FastMovementFlag = c.fast;
    // The running state of a step shows from the step after it.
    QueueWalkRequest(Code(2), c.run, 1);
    ConfirmWalk(0);
    AnimateAll();
    QueueWalkRequest(Code(2), c.run, 1);
    ConfirmWalk(1);
    EXPECT_EQ(AnimateAll(), c.passes);
    EXPECT_EQ(player->x, StartX + 2);
}

// A mount halves the frames, so 4 become 2 and 2 become 1; the fast flag does the same to 6,
// giving 3. Counts of zero or below still take one pass, as a step that took none would never
// leave the queue.
INSTANTIATE_TEST_SUITE_P(Table, FramesPerStep,
                         ::testing::Values(FramesCase{"Walking", false, false, 0, {4, 2}, 4},
                                           FramesCase{"Running", false, false, 1, {4, 2}, 2},
                                           FramesCase{"Mounted", true, false, 0, {4, 2}, 2},
                                           FramesCase{"MountedRunning", true, false, 1, {4, 2}, 1},
                                           FramesCase{"FastMovement", false, true, 0, {6, 2}, 3},
                                           FramesCase{"NoFrames", false, false, 0, {0, 0}, 1},
                                           FramesCase{"NegativeFrames", false, false, 0, {-3, 2}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The height is where the player starts above land at 0, and so also the depth of the fall.
struct FallCase {
    const char* name;
    int32_t height;
    bool ghost;
    bool ouch;
    int passes;
};

class Falling : public WalkFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, AFallOf22HurtsAndTakesLonger) {
    const FallCase c = GetParam();
    static int32_t hurtSound = 0;
    // The static outlives each case, so a sound from the case before has to be wiped.
    hurtSound = 0;
    TheSoundRequests().playSimpleSound = [](int32_t sound) { hurtSound = sound; };
    // The floor lies only under the start cell. The step east therefore ends on the land at 0 and
    // drops by the whole height.
    PlaceStatic(StartX, StartY, c.height, Floor);
    player->z = static_cast<int16_t>(c.height);
    TerrainCentre().z = c.height;
    player->dead = c.ghost;
    QueueWalkRequest(Code(2), 0, 1);
    ASSERT_EQ(Walk().count, 1);
    // A drop counts as a fall from 11 units, but hurts only from 22. Extra frames come per whole
    // 11 units: 21 holds one, so 4 + 2 = 6 passes, while 22 holds two and takes 8.
    EXPECT_EQ(Walk().steps[0].fall, c.height >= 11);
    ConfirmWalk(0);
    EXPECT_EQ(AnimateAll(), c.passes);
    EXPECT_EQ(player->z, 0);
    EXPECT_EQ(StubCallCount("Overhead ouch!"), c.ouch ? 1u : 0u);
    if (c.ouch) {
        EXPECT_GE(hurtSound, 340);
        EXPECT_LE(hurtSound, 344) << "even bodies";
    } else {
        EXPECT_EQ(hurtSound, 0);
    }
}

// Walking frames 4, plus 2 for every 11 units fallen.
INSTANTIATE_TEST_SUITE_P(Table, Falling,
                         ::testing::Values(FallCase{"Ten", 10, false, false, 4},
                                           FallCase{"TwentyOne", 21, false, false, 6},
                                           FallCase{"TwentyTwo", 22, false, true, 8},
                                           FallCase{"GhostsFeelNothing", 22, true, false, 8},
                                           FallCase{"ThirtyThree", 33, false, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkAnimation, TheViewFollowsThePlayerPixelByPixel) {
    static std::vector<std::pair<int32_t, int32_t>> scrolls;
    scrolls.clear();
    TheWorldViewRequests().scrollView = [](int32_t dx, int32_t dy) { scrolls.emplace_back(dx, dy); };
    UpdatePlayerWalkDrawZ();
    const int32_t mapWidth = TheWorldModel().terrain.mapWidth;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    GetViewAnchor(anchorX, anchorY);
    EXPECT_EQ(anchorX, 22 * (StartX - StartY + mapWidth) - (320 - 1));
    EXPECT_EQ(anchorY, 22 * (StartX + StartY) - (240 - 23));

    QueueWalkRequest(Code(2), 0, 1);
    ConfirmWalk(0);
    std::vector<std::pair<int32_t, int32_t>> offsets;
    // A cell is 22 pixels and the step has 4 frames, so the offsets are 22 x 1/4 = 5, 11 and 16
    // with fractions dropped. The last pass puts the player in the new cell and the offset back to
    // 0. Scrolls are the differences, 5 + 6 + 5 + 6 = 22, so rounding never adds up to a drift.
    while (Walk().count > 0) {
        UpdatePlayerWalk();
        offsets.emplace_back(Walk().walkOffsetX, Walk().walkOffsetY);
    }
    EXPECT_EQ(offsets, (std::vector<std::pair<int32_t, int32_t>>{{5, 5}, {11, 11}, {16, 16}, {0, 0}}));
    EXPECT_EQ(scrolls, (std::vector<std::pair<int32_t, int32_t>>{{-5, -5}, {-6, -6}, {-5, -5}, {-6, -6}}))
        << "east is 22 pixels right and down, so the picture moves 22 pixels left and up";
    GetViewAnchor(anchorX, anchorY);
    EXPECT_EQ(anchorX, 22 * (StartX + 1 - StartY + mapWidth) - (320 - 1));
}

TEST_F(WalkAnimation, AJumpOfTheViewRedrawsItWhole) {
    static int scrolls = 0;
    scrolls = 0;
    TheWorldViewRequests().scrollView = [](int32_t, int32_t) { ++scrolls; };
    UpdatePlayerWalkDrawZ();
    // As when the world shifts across the wrapping edge of the map.
    player->x = static_cast<int16_t>(player->x + 5120);
    // Only a turn is queued, so the step itself moves nothing and the jump alone shifts the view.
    QueueWalkRequest(Code(4), 0, 0);
    // Emptied last, so that only redraws requested by the pass below are counted.
    StubCalls().clear();
    UpdatePlayerWalk();
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(StubCallCount("RequestFullRedraw"), 1u);
}

TEST_F(WalkAnimation, WhileTheServerLeadsOnlyAcknowledgedStepsAreDrawn) {
    SetServerFollow(true);
    QueueWalkRequest(Code(2), 0, 1);
    // Without an answer the step stays at frame 0; by default a step is drawn before its
    // acknowledgement.
    UpdatePlayerWalk();
    EXPECT_EQ(Walk().frame, 0);
    ConfirmWalk(0);
    UpdatePlayerWalk();
    EXPECT_EQ(Walk().frame, 1);
}

TEST_F(WalkAnimation, APlayerWithNothingQueuedIsIdle) {
    // With an empty queue the pass marks the player idle and leaves the counter at 3; the first
    // frame of a real step clears the mark and counts on to 4.
    UpdatePlayerWalk();
    EXPECT_TRUE(player->idle);
    EXPECT_EQ(PlayerWalkFrameCounter(), 3);
    QueueWalkRequest(Code(2), 0, 1);
    UpdatePlayerWalk();
    EXPECT_FALSE(player->idle);
    EXPECT_EQ(PlayerWalkFrameCounter(), 4);
    EXPECT_TRUE(player->inCell);
}

// The orientation holds the two top bits of the tile's flags. Each value has its own uphill
// direction: 0 goes with direction 4, 0x40000000 with 6, 0x80000000 with 2 and 0xC0000000 with 0.
struct StairCase {
    const char* name;
    uint32_t orientation;
    uint8_t direction;
    int32_t framesLeft;
    int32_t drawZ;
};

class StairDrawHeight : public WalkFixture, public ::testing::WithParamInterface<StairCase> {};

// A mobile steps onto a stair of height 10 at 0 (surface 5) from a cell at 0: four frames a step.
TEST_P(StairDrawHeight, AWalkerClimbsAStairOverItsStep) {
    const StairCase c = GetParam();
    Tile(Stair).flags = TileFlags::Surface | TileFlags::Bridge | c.orientation;
    PlaceStatic(20, 20, 0, Stair);
    auto* mobile = new Mobile(0x300, 400, 0);
    mobile->PlaceAt(20, 20, 5);
    mobile->previousX = 20;
    mobile->previousY = 21;
    mobile->previousZ = 0;
    mobile->direction = c.direction;
    mobile->stepFramesLeft = c.framesLeft;
    EXPECT_EQ(mobile->GetWalkDrawZ(), c.drawZ);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StairDrawHeight,
    ::testing::Values(StairCase{"Arrived", 0, 0, 0, 5}, StairCase{"StillBehind", 0, 0, 3, 0},
                      StairCase{"PhaseTwoGoingUp", 0, 4, 2, 10}, StairCase{"PhaseOneGoingUp", 0, 4, 1, 8},
                      StairCase{"PhaseTwoGoingDown", 0, 0, 2, 0}, StairCase{"PhaseOneGoingDown", 0, 0, 1, 2},
                      StairCase{"Sideways", 0, 2, 2, 5}, StairCase{"TurnedLeft", 0x40000000u, 6, 2, 10},
                      StairCase{"TurnedRight", 0x80000000u, 2, 2, 10},
                      StairCase{"TurnedRound", 0xC0000000u, 0, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct FallDrawCase {
    int32_t framesLeft;
    int32_t drawZ;
};

class FallDrawHeight : public WalkFixture, public ::testing::WithParamInterface<FallDrawCase> {};

// A fall of 22: 4 + 2 x 2 = 8 frames; the drop starts after two frames.
TEST_P(FallDrawHeight, AFallingMobileDropsOverItsStep) {
    auto* mobile = new Mobile(0x300, 400, 0);
    mobile->PlaceAt(20, 20, 0);
    mobile->previousX = 20;
    mobile->previousY = 19;
    mobile->previousZ = 22;
    mobile->falling = true;
    mobile->fallHeight = 22;
    mobile->direction = 4;
    mobile->stepFramesLeft = GetParam().framesLeft;
    EXPECT_EQ(mobile->GetWalkDrawZ(), GetParam().drawZ);
}

// The fall fits 22 - 22 x n / 6, where n is the number of frames since the drop began and 6 is
// what remains of the 8 after the first two. With 5 left n is 1, so 22 - 3 = 19; with 2 left n is
// 4, so 22 - 14 = 8.
INSTANTIATE_TEST_SUITE_P(Table, FallDrawHeight,
                         ::testing::Values(FallDrawCase{8, 22}, FallDrawCase{7, 22}, FallDrawCase{5, 19},
                                           FallDrawCase{4, 15}, FallDrawCase{2, 8}, FallDrawCase{0, 0}));

TEST_F(WalkAnimation, AFallOfTwoFramesOrFewerLandsWithoutDividingByZero) {
    // The fall adds 4 frames to -2, which leaves 2. The drop is spread over the frames after the
    // first two, here none, so the height has to come out as the ground without that division.
    AnimInfo()[400] = {-2, 2};
    auto* mobile = new Mobile(0x300, 400, 0);
    mobile->PlaceAt(20, 20, 0);
    mobile->previousZ = 22;
    mobile->falling = true;
    mobile->fallHeight = 22;
    ASSERT_EQ(mobile->GetStepFrames(), 2);
    EXPECT_EQ(mobile->GetWalkDrawZ(), 0);
}

TEST_F(WalkAnimation, ThePlayerIsDrawnAtTheNextCellFromItsThirdFrame) {
    AnimInfo()[400] = {6, 2};
    // Turned so that a walker going east climbs it.
    Tile(Stair).flags |= 0x80000000u;
    PlaceStatic(StartX + 1, StartY, 0, Stair);
    QueueWalkRequest(Code(2), 0, 1);
    ASSERT_EQ(Walk().steps[0].z, 5) << "onto the stair's surface";
    ConfirmWalk(0);
    std::vector<int32_t> heights;
    // Four of the step's six frames, so the step is still in the queue when the heights are
    // compared.
    for (int pass = 0; pass < 4; ++pass) {
        UpdatePlayerWalk();
        heights.push_back(Walk().playerDrawZ);
    }
    // Frames 1 and 2 on the start cell; 3 and 4 on the stair, part of the way up, then on its surface.
    EXPECT_EQ(heights, (std::vector<int32_t>{0, 0, 8, 5}));
}

} // namespace
