/*
 * Checks what one pass of UpdateWorld does to mobiles and items: queued steps are taken and played
 * out frame by frame, quiet mobiles go idle, far objects are released and a fighter is turned
 * towards its foe. Walker and StepTo send mobiles through UpdateWorldObject, so tests use the same
 * entry for a new mobile and for its next step. A step waits in the queue until a pass takes it.
 * Time comes from a fake clock, so limits can be tested to the millisecond.
 */
#include "tests/world/world_fixture.h"

#include "testkit/fake_clock.h"
#include "testkit/mob_types_writer.h"
#include "world/container.h"
#include "world/mobile_motion.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/overhead_text_requests.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/world_update_services.h"

namespace {

// Set in the serials of items here, which keeps them apart from the low serials given to mobiles.
constexpr uint32_t ItemBit = 0x40000000u;
constexpr int32_t Centre = 100;

class WorldPass : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        TerrainCentre() = {Centre, Centre, 0};
        AnimInfo()[400] = {4, 2};
        // Body 50 gets frame counts unlike the 4 and 2 of all the others, so a body that borrows
        // its frames can be told from one that uses its own.
        AnimInfo()[50] = {6, 3};
    }

    // An unknown serial creates the mobile at the centre, facing direction 2. The pointer is valid
    // until a pass releases the mobile for being out of range.
    static Mobile* Walker(uint32_t serial, uint16_t body = 400, int32_t z = 0) {
        ObjectDescription description;
        description.serial = serial;
        description.graphic = body;
        description.x = Centre;
        description.y = Centre;
        description.z = static_cast<int8_t>(z);
        description.direction = 2;
        UpdateWorldObject(description);
        return static_cast<Mobile*>(FindObjectBySerial(serial));
    }

    // The serial is already known, so the new position is queued as a step and the mobile's own x
    // and y stay as they are until the next pass. Adding 0x80 to the direction makes it a run.
    static void StepTo(Mobile* mobile, int32_t x, int32_t y, int32_t z = 0, uint8_t direction = 2) {
        ObjectDescription description;
        description.serial = mobile->Serial();
        description.graphic = mobile->graphic;
        description.x = x;
        description.y = y;
        description.z = static_cast<int8_t>(z);
        description.direction = direction;
        UpdateWorldObject(description);
    }

    // Time stands still unless a test advances it, so several passes can run at the same moment
    // and only the pass count drives the steps.
    testkit::FakeClock clock{100000};
};

struct StepCase {
    const char* name;
    uint16_t body;
    int32_t dx;
    int32_t dy;
    int32_t fromZ;
    int32_t toZ;
    uint8_t direction;
    int32_t framesLeft;
};

// Joins the world set-up with the table of steps; each row runs as its own test with a fresh
// model.
class StepPlayOut : public WorldPass, public ::testing::WithParamInterface<StepCase> {};

// The pass that takes the step also uses up its first frame, so a walk of 4 frames has 3 left.
// Each further pass takes one more, and at 0 the picture must stand exactly on its cell.
TEST_P(StepPlayOut, AQueuedStepIsTakenAtTheNextPassAndLastsItsFrames) {
    const StepCase& c = GetParam();
    Mobile* mobile = Walker(0x20, c.body, c.fromZ);
    StepTo(mobile, Centre + c.dx, Centre + c.dy, c.toZ, c.direction);
    UpdateWorld();
    EXPECT_EQ(mobile->x, Centre + c.dx) << c.name;
    EXPECT_EQ(mobile->previousX, Centre) << c.name;
    EXPECT_EQ(mobile->z, c.toZ) << c.name;
    EXPECT_EQ(mobile->stepCount, 0) << c.name;
    EXPECT_EQ(mobile->stepFramesLeft, c.framesLeft) << c.name;
    for (int32_t pass = c.framesLeft; pass > 0; --pass) {
        UpdateWorld();
        EXPECT_EQ(mobile->stepFramesLeft, pass - 1) << c.name;
    }
    EXPECT_EQ(mobile->drawOffsetX, 0) << c.name;
    EXPECT_EQ(mobile->drawOffsetY, 0) << c.name;
}

// The fall of 33 lasts 4 + 2 x 3 = 10 frames, less the one used at once, which leaves 9. Body 1200
// borrows the 6 walk frames of body 50 and has 5 left; its own entry would give 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepPlayOut,
    ::testing::Values(StepCase{"a walk of one cell: walk frames - 1", 400, 1, 0, 0, 0, 2, 3},
                      StepCase{"a diagonal walk", 400, 1, 1, 0, 0, 3, 3},
                      StepCase{"a run: run frames - 1", 400, 0, 1, 0, 0, 0x84, 1},
                      StepCase{"a teleport of two cells is shown at once", 400, 2, 0, 0, 0, 2, 0},
                      StepCase{"a drop of 21 is no fall", 400, 1, 0, 21, 0, 2, 3},
                      StepCase{"a fall of 33: walk frames + 2 x (33 / 11)", 400, 1, 0, 33, 0, 2, 9},
                      StepCase{"a body of 1000 or more walks as body 50", 1200, -1, 0, 0, 0, 6, 5}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return "Row" + std::to_string(info.index); });

struct OffsetCase {
    uint8_t direction;
    int32_t framesLeft;
    int32_t stepFrames;
    DrawOffset expected;
};

// Needs no world fixture, since the offset is worked out from the three arguments alone.
class StepOffsets : public ::testing::TestWithParam<OffsetCase> {};

// Even directions shift the picture by up to 22 on both axes, odd ones by up to 44 on a single
// axis, scaled by frames left over step frames: 22 x 3 / 4 gives 16 and 44 x 3 / 4 gives 33.
TEST_P(StepOffsets, ThePictureStandsBackAlongTheStep) {
    const OffsetCase& c = GetParam();
    const DrawOffset offset = StepDrawOffset(c.direction, c.framesLeft, c.stepFrames);
    EXPECT_EQ(offset.x, c.expected.x);
    EXPECT_EQ(offset.y, c.expected.y);
}

// The last row has no step frames: nothing is divided and the result is 44 x 2 = 88. Direction
// 0x84 gives the same signs as 4, so the running bit plays no part.
INSTANTIATE_TEST_SUITE_P(Directions, StepOffsets,
                         ::testing::Values(OffsetCase{0, 3, 4, {16, -16}}, OffsetCase{1, 3, 4, {33, 0}},
                                           OffsetCase{2, 3, 4, {16, 16}}, OffsetCase{3, 3, 4, {0, 33}},
                                           OffsetCase{4, 3, 4, {-16, 16}}, OffsetCase{5, 3, 4, {-33, 0}},
                                           OffsetCase{6, 3, 4, {-16, -16}}, OffsetCase{7, 3, 4, {0, -33}},
                                           // Truncated towards zero on both sides: 22 x 1 / 3 = 7.
                                           OffsetCase{6, 1, 3, {-7, -7}}, OffsetCase{0x84, 1, 3, {-7, 7}},
                                           OffsetCase{2, 0, 4, {0, 0}}, OffsetCase{1, 2, 0, {88, 0}}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) {
                             return "Row" + std::to_string(info.index);
                         });

TEST_F(WorldPass, StepsArePlayedOutOneAfterTheOther) {
    TheOverheadTextRequests().restackOverheadTexts = [](StaticObject*) { RecordStubCall("Restack"); };
    Mobile* mobile = Walker(0x20);
    StepTo(mobile, Centre + 1, Centre);
    StepTo(mobile, Centre + 2, Centre);
    UpdateWorld();
    EXPECT_EQ(mobile->x, Centre + 1);
    EXPECT_EQ(mobile->stepCount, 1);
    EXPECT_EQ(mobile->drawOffsetX, 16) << "three frames of four still to go in direction 2";
    EXPECT_EQ(mobile->drawOffsetY, 16);
    // These three passes bring the frames left from 3 to 0. The second step is not taken in the
    // pass that reaches 0 but in the one after it.
    for (int pass = 0; pass < 3; ++pass) {
        UpdateWorld();
    }
    EXPECT_EQ(mobile->x, Centre + 1) << "the first step still runs";
    UpdateWorld();
    EXPECT_EQ(mobile->x, Centre + 2);
    EXPECT_EQ(mobile->stepCount, 0);
    EXPECT_TRUE(mobile->inCell);
    // Five passes ran and left 3, 2, 1, 0 and 3 frames. The fourth ended with the step complete,
    // so only four of them restacked the texts.
    EXPECT_EQ(StubCallCount("Restack"), 4u) << "its texts follow it on every pass that ends mid-step";
}

// Both sides of the limit are tested: exactly 2000 ms after the last update the mobile is not yet
// idle, at 2001 it is.
TEST_F(WorldPass, AMobileWithoutNewsForTwoSecondsIdles) {
    Mobile* mobile = Walker(0x20);
    Mobile* vortex = Walker(0x21, 80);
    UpdateWorld();
    EXPECT_FALSE(mobile->idle);
    EXPECT_TRUE(vortex->idle) << "bodies 80 and 81 idle at once";
    EXPECT_EQ(vortex->idleCounter, 3);
    clock.Advance(2000);
    UpdateWorld();
    EXPECT_FALSE(mobile->idle) << "2000 ms is not more than 2000";
    clock.Advance(1);
    UpdateWorld();
    EXPECT_TRUE(mobile->idle);
    EXPECT_TRUE(mobile->inCell) << "back in the grid after the pass";
    // An update ends idling at once, without waiting for the next pass.
    StepTo(mobile, Centre + 1, Centre);
    EXPECT_FALSE(mobile->idle);
}

// Distance is measured for objects that stand in the world themselves; contents share the fate of
// whatever holds them.
TEST_F(WorldPass, TopLevelObjectsBeyondTheRangeAreReleasedWithTheirContents) {
    Tile(0x0E75).flags = TileFlags::Container;
    CreatePlayerMobile(0x10);
    ObjectDescription bag;
    bag.serial = ItemBit | 1;
    bag.graphic = 0x0E75;
    bag.x = Centre + 5;
    bag.y = Centre;
    ASSERT_TRUE(UpdateWorldObject(bag));
    // The seventh value is the serial of the holder: the bag for the first item, the player for
    // the second.
    ASSERT_TRUE(AddItemToContainer({ItemBit | 2, 0x0EED, 0, 1, 0, 0, ItemBit | 1, 0}));
    ASSERT_TRUE(AddItemToContainer({ItemBit | 3, 0x0EED, 0, 1, 0, 0, 0x10, 0}));
    Mobile* walker = Walker(0x20);

    // The centre is now at 86, which puts the bag at 105 out of range at 19 cells and the walker
    // at 100 within it at 14.
    TerrainCentre() = {Centre - 14, Centre, 0};
    UpdateWorld();
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1), nullptr) << "19 cells away";
    EXPECT_EQ(FindObjectBySerial(ItemBit | 2), nullptr) << "with its bag";
    EXPECT_NE(FindObjectBySerial(ItemBit | 3), nullptr) << "the player carries it";
    EXPECT_EQ(FindObjectBySerial(0x20), walker) << "14 cells away";

    // With the centre at 82 the walker itself is 18 cells away. Its queued step to 101 makes it
    // 19, and that is what gets it released.
    StepTo(walker, Centre + 1, Centre);
    TerrainCentre() = {Centre - 18, Centre, 0};
    UpdateWorld();
    EXPECT_EQ(FindObjectBySerial(0x20), nullptr) << "it stands 18 cells away, its queued step 19";
}

// The pick is passed in, so both outcomes of the random choice can be tested. Bodies 200 and 201
// differ only in the flag value 2, which changes the action for pick 0 from 10 to 9. Body 400 has
// no entry in the applied types and still gets actions of its own.
TEST_F(WorldPass, IdleActionsByBodyType) {
    MobTypes::Apply(testkit::MobTypesText({{21, "MONSTER", 0},
                                           {22, "MONSTER", 0},
                                           {150, "SEA_MONSTER", 0},
                                           {200, "ANIMAL", 0},
                                           {201, "ANIMAL", 2}}));
    struct Row {
        int32_t body;
        int32_t pick;
        int32_t action;
        int32_t frames;
        bool repeat;
    };
    const Row rows[] = {{21, 1, 17, 5, true},   {22, 0, 18, 5, false}, {150, 1, 3, 15, false},
                        {150, 0, 4, 20, false}, {200, 1, 9, 5, false}, {200, 0, 10, 3, false},
                        {201, 0, 9, 5, false},  {400, 1, 5, 5, true},  {400, 0, 6, 5, false}};
    for (const Row& row : rows) {
        const IdleAnimation idle = ChooseIdleAnimation(row.body, row.pick);
        EXPECT_EQ(idle.action, row.action) << row.body << " " << row.pick;
        EXPECT_EQ(idle.frameCount, row.frames) << row.body << " " << row.pick;
        EXPECT_EQ(idle.repeat, row.repeat) << row.body << " " << row.pick;
        EXPECT_EQ(idle.repeatCount, 1);
        EXPECT_EQ(idle.delay, 0);
        EXPECT_FALSE(idle.backward);
    }
}

// A mobile starts an idle action only after more than 15000 ms, unmounted, and with no more than
// 20 mobiles around. Since the choice is random, each expected refusal is tried often enough that
// a missing condition would almost surely show.
TEST_F(WorldPass, OnlyLongStandingUnmountedMobilesPlayIdleActions) {
    Mobile* standing = Walker(0x20);
    Mobile* rider = Walker(0x21);
    rider->mounted = true;
    clock.Advance(15000);
    // A pick of 0 or 1 out of 4 x 2 + 120 comes about once in 64 tries; 3000 tries miss it only by
    // a chance of about e^-46.
    for (int tries = 0; tries < 3000; ++tries) {
        PlayIdleAnimation(standing);
    }
    EXPECT_FALSE(standing->actionState.running) << "15000 ms is not more than 15000";
    clock.Advance(1);
    for (int tries = 0; tries < 3000 && !standing->actionState.running; ++tries) {
        PlayIdleAnimation(standing);
    }
    for (int tries = 0; tries < 3000; ++tries) {
        PlayIdleAnimation(rider);
    }
    EXPECT_TRUE(standing->actionState.running);
    EXPECT_FALSE(rider->actionState.running);

    // The two mobiles from before and these 19 make 21, the first count over the limit.
    for (uint32_t serial = 0x30; serial < 0x30 + 19; ++serial) {
        Walker(serial);
    }
    ASSERT_EQ(TheWorldModel().mobileCount, 21);
    // The action started above has to be cleared, or the running mark would still be set and the
    // last check would fail whatever the limit does.
    standing->ClearAnimation();
    for (int tries = 0; tries < 3000; ++tries) {
        PlayIdleAnimation(standing);
    }
    EXPECT_FALSE(standing->actionState.running) << "more than 20 mobiles";
}

// Direction 0 points towards smaller y and the numbers go round in eighths, with 2 towards larger
// x. The foe need not be on an exact line: 2 left and 7 up still counts as 7.
TEST_F(WorldPass, AFighterTurnsTowardsItsCombatant) {
    struct Row {
        int32_t dx;
        int32_t dy;
        int32_t facing;
    };
    const Row rows[] = {{0, -5, 0}, {3, -3, 1}, {9, 0, 2},  {1, 1, 3},
                        {0, 2, 4},  {-4, 4, 5}, {-1, 0, 6}, {-2, -7, 7}};
    CreateMainConnection();
    CreatePlayerMobile(0x10);
    PlayerMobile* player = ThePlayer();
    player->PlaceAt(Centre, Centre, 0);
    player->warMode = true;
    TheWorldModel().FightFacingSerial = 0x20;
    for (const Row& row : rows) {
        // Walk state and send buffer are cleared for each row, so a request from the row before is
        // neither waiting nor counted among this row's bytes.
        ResetWalkState();
        TheMainConnection()->Reset();
        ObjectDescription foe;
        foe.serial = 0x20;
        foe.graphic = 400;
        foe.x = Centre + row.dx;
        foe.y = Centre + row.dy;
        UpdateWorldObject(foe);
        // From the second row on the foe is known, so the update only queues a step. Writing its
        // position directly puts it at the row's offset before the pass begins.
        FindObjectBySerial(0x20)->x = static_cast<int16_t>(Centre + row.dx);
        FindObjectBySerial(0x20)->y = static_cast<int16_t>(Centre + row.dy);
        player->direction = static_cast<uint8_t>(row.facing);
        UpdateWorld();
        EXPECT_TRUE(SentBytes().empty()) << "already facing " << row.facing;
        // The opposite direction, wrapped to eight values: for facing 7 it is (7 + 4) & 7 = 3. The
        // turn is then never already done.
        player->direction = static_cast<uint8_t>((row.facing + 4) & 7);
        UpdateWorld();
        const std::vector<uint8_t> sent = SentBytes();
        ASSERT_EQ(sent.size(), 7u) << "one turn request towards " << row.facing;
        EXPECT_EQ(sent[0], 0x02);
        // Only the low three bits hold the direction, so any higher bits in that byte are left out
        // of the comparison.
        EXPECT_EQ(sent[1] & 7, row.facing);
    }
    player->warMode = false;
    ResetWalkState();
    TheMainConnection()->Reset();
    UpdateWorld();
    EXPECT_TRUE(SentBytes().empty()) << "only in war mode";
}

} // namespace
