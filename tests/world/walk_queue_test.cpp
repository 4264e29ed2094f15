/*
 * Follows the queue of walking steps from request to answer. QueueWalkRequest checks a step and
 * sends it with a sequence number, ConfirmWalk matches the server's acknowledgement, ResyncWalk
 * discards the queue and places the player, and UpdatePlayerWalk draws. All of them share the one
 * WalkQueue in the world model, so the order of calls decides the result, above all whether a step
 * was drawn before it was acknowledged. Further tests cover the choice of direction and speed,
 * steps ordered by the server, and path searches that must leave no nodes behind.
 */
#include "tests/world/walk_fixture.h"

#include "world/walk_services.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <string>

namespace {

using WalkQueueTest = WalkFixture;

// Turns between south and east keep the player in place, and each differs from the current facing,
// so each is sent. Confirming and drawing it at once keeps the queue from filling. Requests 0 to
// 255 carry their own index; the 257th would wrap to 0 but gets 1, so 0 appears only at the very
// start.
TEST_F(WalkQueueTest, SequenceNumbersRunFrom0To255AndSkip0) {
    std::vector<int> sequences;
    for (int request = 0; request < 257; ++request) {
        QueueWalkRequest(Code(request % 2 == 0 ? 4 : 2), 0, 0);
        const auto moves = MoveRequests();
        ASSERT_EQ(moves.size(), 1u) << request;
        sequences.push_back(moves[0][2]);
        ConfirmWalk(moves[0][2]);
        UpdatePlayerWalk();
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(sequences[static_cast<size_t>(i)], i);
    }
    EXPECT_EQ(sequences[256], 1);
}

// Nothing is confirmed or drawn here, so all four places stay taken and the fifth request is
// dropped rather than kept for later.
TEST_F(WalkQueueTest, AFifthRequestWhileFourAreQueuedSendsNothing) {
    for (int request = 0; request < 4; ++request) {
        QueueWalkRequest(Code(request % 2 == 0 ? 4 : 2), 0, 0);
    }
    EXPECT_EQ(MoveRequests().size(), 4u);
    EXPECT_EQ(Walk().unacknowledged, 4);
    QueueWalkRequest(Code(4), 0, 0);
    EXPECT_TRUE(MoveRequests().empty());
    EXPECT_EQ(Walk().count, 4);
}

TEST_F(WalkQueueTest, AMoveRequestCarriesDirectionSequenceAndFastWalkKey) {
    // One key for two steps: the first request spends it, highest byte first, and the second fills
    // its place with zeros.
    player->PushFastWalkKey(0xAABBCCDD);
    QueueWalkRequest(Code(2), 0, 1);
    QueueWalkRequest(Code(2), 0, 1);
    const auto moves = MoveRequests();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], (std::vector<uint8_t>{0x02, 2, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(moves[1], (std::vector<uint8_t>{0x02, 2, 1, 0, 0, 0, 0})) << "no key left";
    EXPECT_TRUE(Walk().steps[0].IsMove());
    // Subscribers are told once per queued move, before any answer has come from the server.
    EXPECT_EQ(StubCallCount("CloseBankBoxWindow"), 2u);
    EXPECT_EQ(StubCallCount("CloseUnreachableContainerWindows"), 2u);
}

TEST_F(WalkQueueTest, NothingIsSentWithoutAConnectionOrAPlayer) {
    DestroyAllConnections();
    QueueWalkRequest(Code(2), 0, 1);
    EXPECT_EQ(Walk().count, 0);
    EXPECT_GT(Walk().lastRequestSecond, 0u) << "the time of the request is kept even so";
}

TEST_F(WalkQueueTest, AnAcknowledgementForASequenceNeverSentLocksWalkingWithOneResyncRequest) {
    int resyncs = 0;
    // Neither number was ever sent. The first locks the walk and asks for a resync; the second
    // finds that request still open and sends no other.
    ConfirmWalk(77);
    ConfirmWalk(78);
    MoveRequests(&resyncs);
    EXPECT_EQ(resyncs, 1);
    EXPECT_TRUE(Walk().locked);
    QueueWalkRequest(Code(2), 0, 1);
    EXPECT_TRUE(MoveRequests().empty());

    // The open request and the lock are separate states. Resetting the walk alone keeps the
    // request flag, so it has to be ended by its own call. The four values of -1 give ResyncWalk
    // no sequence and no position.
    EndWalkResyncRequest();
    ResyncWalk(-1, -1, -1, -1);
    EXPECT_FALSE(Walk().locked);
    EXPECT_FALSE(Walk().resyncRequested);
    QueueWalkRequest(Code(2), 0, 1);
    const auto moves = MoveRequests();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0][2], 0) << "numbering starts again after a resync";
}

// The resyncs field also decides the lock: a case that expects a resync request expects walking to
// end up locked.
struct AckOrderCase {
    const char* name;
    bool animateFirst;
    std::vector<int> acknowledged;
    int resyncs;
};

class AcknowledgementOrder : public WalkFixture, public ::testing::WithParamInterface<AckOrderCase> {};

TEST_P(AcknowledgementOrder, AnAnimatedStepMustBeAcknowledgedFirst) {
    const AckOrderCase c = GetParam();
    QueueWalkRequest(Code(4), 0, 0);
    QueueWalkRequest(Code(2), 0, 0);
    // Each of the two turns takes one pass, so after two passes both are drawn while neither is
    // acknowledged. From then on an answer must belong to the oldest step: 1 before 0 causes a
    // resync. Steps not yet drawn may be answered in either order.
    if (c.animateFirst) {
        UpdatePlayerWalk();
        UpdatePlayerWalk();
        ASSERT_EQ(Walk().animationIndex, 2);
    }
    for (const int sequence : c.acknowledged) {
        ConfirmWalk(sequence);
    }
    AnimateAll();
    int resyncs = 0;
    MoveRequests(&resyncs);
    EXPECT_EQ(resyncs, c.resyncs);
    // Empty in each case, because the steps were either acknowledged and finished or thrown away
    // with the resync.
    EXPECT_EQ(Walk().count, 0);
    EXPECT_EQ(Walk().locked, c.resyncs > 0);
    EXPECT_EQ(Walk().unacknowledged, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AcknowledgementOrder,
                         ::testing::Values(AckOrderCase{"InOrderAfterAnimation", true, {0, 1}, 0},
                                           AckOrderCase{"OutOfOrderAfterAnimation", true, {1, 0}, 1},
                                           AckOrderCase{"OutOfOrderBeforeAnimation", false, {1, 0}, 0},
                                           AckOrderCase{"InOrderBeforeAnimation", false, {0, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkQueueTest, AnAcknowledgedMoveScrollsTheTerrainAndThePlayerFollowsWhenAnimated) {
    QueueWalkRequest(Code(2), 0, 1);
    ConfirmWalk(0);
    // The terrain centre moves at the acknowledgement, the player only after the fourth pass. In
    // between the two differ by one cell, so neither can stand in for the other.
    EXPECT_EQ(TerrainCentre().x, StartX + 1);
    EXPECT_EQ(player->x, StartX) << "the player moves when its step has been drawn";
    EXPECT_EQ(AnimateAll(), 4);
    EXPECT_EQ(player->x, StartX + 1);
    EXPECT_EQ(player->direction, 2);
}

struct RoundTripCase {
    int32_t answerAfter;
    int32_t average;
};

class RoundTrip : public WalkFixture, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, RoundTripsUnder60SecondsEnterTheAverage) {
    Walk().averageRoundTrip = 100;
    QueueWalkRequest(Code(4), 0, 0);
    // The clock starts at 1000, the moment of the request. An answer after -5 sets it back to 995,
    // a negative time that must leave the average alone.
    clock.Set(static_cast<uint32_t>(1000 + GetParam().answerAfter));
    ConfirmWalk(0);
    EXPECT_EQ(Walk().averageRoundTrip, GetParam().average);
}

// A new time counts for half: (100 + 300) / 2 = 200 and (100 + 59999) / 2 = 30049, with the
// fraction dropped. 60000 is the first value left out.
INSTANTIATE_TEST_SUITE_P(Table, RoundTrip,
                         ::testing::Values(RoundTripCase{300, 200}, RoundTripCase{59999, 30049},
                                           RoundTripCase{60000, 100}, RoundTripCase{-5, 100}));

// In run, 0 asks for walking and 1 for running, while -1 leaves the choice to the pointer: near
// the centre of the view walks, farther away runs.
struct RunCase {
    const char* name;
    bool alwaysRun;
    int32_t stamina;
    bool ghost;
    int run;
    bool pointerNear;
    bool running;
};

class RunBit : public WalkFixture, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunBit, TheRunBitFollowsTheRequestTheOptionAndTheStamina) {
    const RunCase c = GetParam();
    SetBoolOption(u"AlwaysRun", c.alwaysRun);
    player->stamina = c.stamina;
    player->dead = c.ghost;
    static bool pointerNear = false;
    pointerNear = c.pointerNear;
    ThePointerRequests().isMouseNearViewCenter = [] { return pointerNear; };
    QueueWalkRequest(Code(2), c.run, 1);
    // Switched back before the assertions, since a failing ASSERT leaves the test at once and
    // would skip anything after it.
    SetBoolOption(u"AlwaysRun", false);
    const auto moves = MoveRequests();
    ASSERT_EQ(moves.size(), 1u);
    // Running is the top bit of the direction byte. A stamina of 1 keeps it clear even when both
    // the option and the request want it, except for a ghost.
    EXPECT_EQ((moves[0][1] & 0x80) != 0, c.running);
}

INSTANTIATE_TEST_SUITE_P(Table, RunBit,
                         ::testing::Values(RunCase{"Walk", false, 10, false, 0, true, false},
                                           RunCase{"Run", false, 10, false, 1, true, true},
                                           RunCase{"PointerAway", false, 10, false, -1, false, true},
                                           RunCase{"PointerNear", false, 10, false, -1, true, false},
                                           RunCase{"AlwaysRun", true, 10, false, 0, true, true},
                                           RunCase{"AlwaysRunTooTired", true, 1, false, 1, true, false},
                                           RunCase{"GhostsNeverTire", true, 1, true, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walls are offsets from the start cell. A sent value of -1 means that no request may go out, and
// isMove tells a step from a mere turn.
struct ResolveCase {
    const char* name;
    uint8_t facing;
    int32_t requested;
    bool move;
    std::vector<std::pair<int32_t, int32_t>> walls;
    int32_t sent;
    bool isMove;
};

class StepDirection : public WalkFixture, public ::testing::WithParamInterface<ResolveCase> {};

// A diagonal needs both neighbouring sides free. If one is blocked, the step slides along the
// other: north-east (1) with a wall to the north becomes east (2). If both are blocked, only a
// turn to 1 is left, and nothing at all when the player already faces that way. A free step in a
// new direction also starts with a turn alone.
TEST_P(StepDirection, ADiagonalNeverCutsABlockedCorner) {
    const ResolveCase c = GetParam();
    player->direction = c.facing;
    for (const auto& [dx, dy] : c.walls) {
        PlaceStatic(StartX + dx, StartY + dy, 0, Wall);
    }
    QueueWalkRequest(Code(c.requested), 0, c.move ? 1 : 0);
    const auto moves = MoveRequests();
    if (c.sent < 0) {
        EXPECT_TRUE(moves.empty());
        return;
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0][1], c.sent);
    EXPECT_EQ(Walk().steps[0].IsMove(), c.isMove);
}

// North is (0, -1), east (1, 0), north-east (1, -1).
INSTANTIATE_TEST_SUITE_P(
    Table, StepDirection,
    ::testing::Values(ResolveCase{"NorthEastSlidesEast", 2, 1, true, {{0, -1}}, 2, true},
                      ResolveCase{"NorthEastSlidesNorth", 0, 1, true, {{1, 0}}, 0, true},
                      ResolveCase{"SlidingPrefersEast", 2, 1, true, {{1, -1}}, 2, true},
                      ResolveCase{"BothSidesBlockedTurns", 2, 1, true, {{0, -1}, {1, 0}}, 1, false},
                      ResolveCase{
                          "BothSidesBlockedFacingSendsNothing", 1, 1, true, {{0, -1}, {1, 0}}, -1, false},
                      ResolveCase{"DiagonalFree", 1, 1, true, {}, 1, true},
                      ResolveCase{"OtherFacingTurnsFirst", 2, 1, true, {}, 1, false},
                      ResolveCase{"BlockedAheadSendsNothing", 2, 2, true, {{1, 0}}, -1, false},
                      ResolveCase{"BlockedBecomesATurn", 0, 2, true, {{1, 0}}, 2, false},
                      ResolveCase{"TurnOnlyToTheFacing", 2, 2, false, {}, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkQueueTest, TheWalkerIsPredictedFromTheUnansweredSteps) {
    // The wall stands two cells east and the player is still on the start cell. Checked from
    // there, the second step would look free; it is refused because the check starts from where
    // the unanswered first step leads.
    PlaceStatic(StartX + 2, StartY, 0, Wall);
    QueueWalkRequest(Code(2), 0, 1);
    QueueWalkRequest(Code(2), 0, 1);
    const auto moves = MoveRequests();
    ASSERT_EQ(moves.size(), 1u) << "the second step would enter the wall beyond the first";
}

TEST_F(WalkQueueTest, ARejectionPutsThePlayerWhereTheServerSays) {
    QueueWalkRequest(Code(2), 0, 1);
    QueueWalkRequest(Code(2), 0, 1);
    // Clears the calls made by the two queued moves, so that the roof update is counted for the
    // resync alone.
    StubCalls().clear();
    TheWorldViewRequests().updateRoofClipHeight = [] { RecordStubCall("UpdateRoofClipHeight"); };
    // The arguments are the rejected sequence number and then x, y and z. The terrain centre has
    // to follow the player at once, and numbering starts at 0 again.
    ResyncWalk(1, 20, 21, 5);
    EXPECT_EQ(Walk().count, 0);
    EXPECT_EQ(Walk().nextSequence, 0);
    EXPECT_EQ(Walk().unacknowledged, 0);
    EXPECT_EQ(player->x, 20);
    EXPECT_EQ(player->y, 21);
    EXPECT_EQ(player->z, 5);
    EXPECT_TRUE(player->inCell);
    EXPECT_EQ(TerrainCentre().x, 20);
    EXPECT_EQ(TerrainCentre().z, 5);
    EXPECT_EQ(StubCallCount("UpdateRoofClipHeight"), 1u);
}

TEST_F(WalkQueueTest, AServerMoveIsConfirmedAtOnceWithoutARequest) {
    // The direction is passed plainly here, without the added one of Code. The step enters the
    // queue already acknowledged, so the terrain centre moves before anything is drawn.
    ServerMovePlayer(2);
    EXPECT_TRUE(TakeSentPackets().empty());
    ASSERT_EQ(Walk().count, 1);
    EXPECT_TRUE(Walk().steps[0].acknowledged);
    EXPECT_EQ(Walk().unacknowledged, 0);
    EXPECT_EQ(TerrainCentre().x, StartX + 1);
    AnimateAll();
    EXPECT_EQ(player->x, StartX + 1);

    // Fills all four places with unanswered turns. The server's move cannot be refused like a
    // fifth request, so the old steps are dropped with a resync and the move becomes the only
    // entry.
    for (int request = 0; request < 4; ++request) {
        QueueWalkRequest(Code(request % 2 == 0 ? 4 : 2), 0, 0);
    }
    int resyncs = 0;
    MoveRequests(&resyncs);
    ServerMovePlayer(0);
    MoveRequests(&resyncs);
    EXPECT_EQ(resyncs, 1) << "a full queue is resynchronised first";
    EXPECT_EQ(Walk().count, 1);
}

TEST_F(WalkQueueTest, PathAndMouseStepsWaitForTheStepBeingDrawnAndStopFollowing) {
    player->following = true;
    RequestWalkStep(Code(2), 0);
    EXPECT_EQ(StubCallCount("Overhead Stopped following."), 1u);
    EXPECT_FALSE(IsFollowingMobile());
    EXPECT_EQ(MoveRequests().size(), 1u);
    RequestWalkStep(Code(2), 0);
    EXPECT_TRUE(MoveRequests().empty()) << "a step waits to be drawn";
    // The flag 0x40000000 marks a repeated key press. It is held back while a step waits to be
    // drawn, so holding a key down does not fill the queue; a press without the flag is queued
    // regardless.
    WalkInDirection(Code(2), 0x40000000u);
    EXPECT_TRUE(MoveRequests().empty()) << "a repeated key waits too";
    WalkInDirection(Code(2), 0);
    EXPECT_EQ(MoveRequests().size(), 1u) << "a first key press always tries";
}

TEST_F(WalkQueueTest, AWalkKeyRunsWhenItsFlagsSaySo) {
    WalkInDirection(Code(2), 0);
    WalkInDirection(Code(2), RunKeyFlag);
    const auto moves = MoveRequests();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0][1] & 0x80, 0) << "a key alone walks";
    EXPECT_EQ(moves[1][1] & 0x80, 0x80) << "the run flag runs";
}

TEST_F(WalkQueueTest, ResettingTheWalkKeepsTheResyncRequestAndTheAverage) {
    // An acknowledgement nobody waited for sets both the lock and the request flag. The reset must
    // clear the first and keep the second, otherwise the next unknown acknowledgement would send
    // another resync request while one is still open.
    ConfirmWalk(9);
    Walk().averageRoundTrip = 321;
    Walk().count = 3;
    ResetWalkState();
    EXPECT_TRUE(Walk().resyncRequested);
    EXPECT_EQ(Walk().averageRoundTrip, 321);
    EXPECT_FALSE(Walk().locked);
    EXPECT_EQ(Walk().count, 0);
}

TEST_F(WalkQueueTest, OnlyEveryNineteenthServerPathRequestIsCarriedOut) {
    // These eighteen calls are only counted and leave no text and no path. The nineteenth shows
    // the goal, finds the path and hands it to the view.
    for (int request = 0; request < 18; ++request) {
        StartServerPathfind(20, 15, 0);
    }
    EXPECT_TRUE(StubCalls().empty());
    StartServerPathfind(20, 15, 0);
    EXPECT_EQ(StubCallCount("Overhead 20 15 0"), 1u);
    EXPECT_EQ(StubCallCount("FollowPath 5"), 1u)
        << "from 15 to 19: one cell short of the goal is close enough";
    EXPECT_EQ(StubCallCount("Overhead Pathfinding to 20, 15, 0."), 1u);
}

// The starter is a plain function pointer, so both kinds of search can share one test; found says
// whether a path should reach the view.
struct PathStart {
    const char* name;
    void (*start)(int32_t x, int32_t y, int32_t z);
    int32_t goalX;
    int32_t goalY;
    bool found;
};

// Gives StartFollowPath the signature that the table's function pointer needs.
void StartFollowing(int32_t x, int32_t y, int32_t z) {
    StartFollowPath(x, y, z);
}

// The server's requests are carried out one in nineteen.
void StartServerPath(int32_t x, int32_t y, int32_t z) {
    // Nineteen calls in a row contain exactly one that is carried out, wherever the count stood
    // before.
    for (int request = 0; request < 19; ++request) {
        StartServerPathfind(x, y, z);
    }
}

class PathSearchNodesTest : public WalkFixture, public testing::WithParamInterface<PathStart> {};

// A search holds a node for every cell it reached: once the path is taken, none is kept.
TEST_P(PathSearchNodesTest, ASearchLetsItsNodesGoOnceThePathIsTaken) {
    const PathStart& c = GetParam();
    c.start(c.goalX, c.goalY, 0);
    // Matched by prefix, because the number of points after it depends on the path.
    const auto followed = std::count_if(StubCalls().begin(), StubCalls().end(), [](const std::string& call) {
        return call.starts_with("FollowPath ");
    });
    EXPECT_EQ(followed, c.found ? 1 : 0) << c.name;
    // Empty containers prove nothing if no search took place, so this shows first that cells were
    // expanded.
    EXPECT_GT(PathExpansionCount(), 1) << c.name << ": the search ran";
    // The nodes, the index by cell and the head of the open list have to be let go together; an
    // entry left in the other two would outlive the node it refers to.
    EXPECT_TRUE(TheWorldModel().pathSearch.nodes.empty()) << c.name;
    EXPECT_TRUE(TheWorldModel().pathSearch.nodeAt.empty()) << c.name;
    EXPECT_EQ(TheWorldModel().pathSearch.openHead, nullptr) << c.name;
}

// The flat land ends at 30, so a goal at 300 cannot be reached. The search then fails after
// expanding cells, and its nodes must go in that case too.
INSTANTIATE_TEST_SUITE_P(
    FollowAndServer, PathSearchNodesTest,
    testing::Values(PathStart{"follow, found", StartFollowing, 20, 15, true},
                    PathStart{"follow, outside the land", StartFollowing, 300, 300, false},
                    PathStart{"server, found", StartServerPath, 20, 15, true},
                    PathStart{"server, outside the land", StartServerPath, 300, 300, false}));

} // namespace
