/*
 * Checks the state and rules of mobiles: notoriety, the action and frame shown while moving,
 * footsteps, death and its records, status flags and the player's own fields. Tests set up body
 * types, animation timing and tile flags before asking a mobile for its answer, because these
 * tables decide it. The death tests share the world model's record list, which ties a corpse's
 * serial to that of the dying mobile until the record is resolved. Effects outside the world, such
 * as sounds and closing windows, are seen through recorded stub calls.
 */
#include "tests/world/world_fixture.h"

#include "resources/anim_info.h"
#include "testkit/mob_types_writer.h"
#include "world/death_records.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/player_services.h"

namespace {

using Mobiles = WorldFixture;

struct NotorietyCase {
    int32_t stored;
    int32_t value;
    bool otherThan1;
    bool outside4To6;
    // Whether the world's wording flag is still set after the value has been read; stored values
    // of 100 and above clear it.
    bool wordingKept;
};

class Notoriety : public WorldFixture, public ::testing::WithParamInterface<NotorietyCase> {};

TEST_P(Notoriety, TheValueIsTheStoredOneModulo100) {
    const NotorietyCase& c = GetParam();
    Mobile mobile(0x20, 400, 0);
    // For a stored -1 the expected value is 99, whereas the % operator of C++ alone would give -1.
    // The wording flag stays set in that case, as it does for 0 to 7.
    mobile.SetNotoriety(c.stored);
    EXPECT_EQ(mobile.HasNotorietyOtherThan1(), c.otherThan1);
    EXPECT_EQ(mobile.HasNotorietyOutside4To6(), c.outside4To6);
    EXPECT_EQ(mobile.GetNotoriety(), c.value);
    EXPECT_EQ(TheWorldModel().notorietyWordingFlag, c.wordingKept);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Notoriety,
    ::testing::Values(NotorietyCase{0, 0, true, true, true}, NotorietyCase{1, 1, false, true, true},
                      NotorietyCase{4, 4, true, false, true}, NotorietyCase{6, 6, true, false, true},
                      NotorietyCase{7, 7, true, true, true}, NotorietyCase{104, 4, true, false, false},
                      NotorietyCase{199, 99, true, true, false}, NotorietyCase{-1, 99, true, true, true}));

TEST_F(Mobiles, ThePlayerAnswersTrueWithoutReadingItsNotoriety) {
    CreatePlayerMobile(0x10);
    // A stored 101 would read as 1 and clear the wording flag on an ordinary mobile, so two true
    // answers and a flag still set show that the value was not consulted.
    ThePlayer()->SetNotoriety(101);
    EXPECT_TRUE(ThePlayer()->HasNotorietyOtherThan1());
    EXPECT_TRUE(ThePlayer()->HasNotorietyOutside4To6());
    EXPECT_TRUE(TheWorldModel().notorietyWordingFlag);
}

struct MovementCase {
    const char* name;
    const char* type;
    uint32_t typeFlags;
    bool running;
    bool mounted;
    // Goes into idleCounter, from which the frame is taken.
    int32_t counter;
    MovementAction expected;
};

class Movement : public WorldFixture, public ::testing::WithParamInterface<MovementCase> {};

TEST_P(Movement, TheActionFollowsBodyTypeAndGait) {
    const MovementCase& c = GetParam();
    // The type table is filled before the mobile is made, so that body 300 has the type and flags
    // of the case.
    MobTypes::Apply(testkit::MobTypesText({{300, c.type, c.typeFlags}}));
    Mobile mobile(0x20, 300, 0);
    mobile.running = c.running;
    mobile.idleCounter = c.counter;
    DynamicObject* mount = nullptr;
    if (c.mounted) {
        mount = NewDynamicObject(0x40000001, 0x3EA0, 0);
        // Being mounted is nothing more than an object on the mount layer; no separate flag is set
        // on the rider.
        DynamicObject::EquipOnLayer(mount, &mobile, Layer::Mount);
    }
    const MovementAction shown = mobile.ChooseMovementAction();
    EXPECT_EQ(shown.action, c.expected.action) << c.name;
    EXPECT_EQ(shown.frame, c.expected.frame) << c.name;
}

// The counter wraps within the action's frames: for action 0, 13 gives frame 4, 10 gives 1 and 9
// gives 0, the remainders by nine. Running does not always change the action: a monster without
// flag 8 and an animal with flag 20 keep action 0. A mount replaces the human actions 0 and 4 with
// 23 and 24.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Movement,
    ::testing::Values(MovementCase{"monster walking", "MONSTER", 0, false, false, 13, {0, 13 % 9}},
                      MovementCase{"monster running without flag 8", "MONSTER", 0, true, false, 3, {0, 3}},
                      MovementCase{"monster running with flag 8", "MONSTER", 0x8, true, false, 3, {19, 3}},
                      MovementCase{"monster with flag 40 running", "MONSTER", 0x40, true, false, 6, {1, 2}},
                      MovementCase{"sea monster walking", "SEA_MONSTER", 0, false, false, 9, {0, 0}},
                      MovementCase{"animal with flag 20", "ANIMAL", 0x20, true, false, 1, {0, 1}},
                      MovementCase{"animal running", "ANIMAL", 0, true, false, 5, {1, 1}},
                      MovementCase{"animal walking", "ANIMAL", 0, false, false, 2, {0, 2}},
                      MovementCase{"human walking", "HUMAN", 0, false, false, 10, {0, 1}},
                      MovementCase{"human running", "HUMAN", 0, true, false, 4, {4, 4}},
                      MovementCase{"mounted walking", "HUMAN", 0, false, true, 4, {23, 0}},
                      MovementCase{"mounted running", "HUMAN", 0, true, true, 3, {24, 3}}));

TEST_F(Mobiles, ARunningActionDecidesTheMovementAction) {
    Mobile mobile(0x20, 400, 0);
    mobile.PlayAnimation(10, 7, 0, 3, true, false);
    EXPECT_EQ(mobile.GetActionFrame(), 6);
    const MovementAction shown = mobile.ChooseMovementAction();
    // The running animation takes precedence over the body's gait; 12 is the given action 10 plus
    // a counter of 2.
    EXPECT_EQ(shown.action, 12) << "the action plus the repeat counter";
    EXPECT_EQ(shown.frame, 6);
    mobile.ClearAnimation();
    EXPECT_EQ(mobile.GetActionFrame(), -1);
    // -1 marks a mobile that has no place in the animation list.
    EXPECT_EQ(mobile.animationListPlace, -1);
}

TEST_F(Mobiles, AnIdlePlayerStands) {
    MobTypes::Apply(testkit::MobTypesText({{400, "HUMAN", 0}}));
    CreatePlayerMobile(0x10);
    PlayerMobile* player = ThePlayer();
    player->SetGraphicFromTile(400);
    player->idle = true;
    EXPECT_EQ(player->ChooseMovementAction().action, 7);
    EXPECT_EQ(player->ChooseMovementAction().frame, 0);
    player->idle = false;
    // The hand object counts as a light because of its tile flag, so the flag is set on graphic
    // 0xA15 before the object is equipped.
    Tile(0xA15).flags = TileFlags::LightSource;
    DynamicObject::EquipOnLayer(NewDynamicObject(0x40000001, 0xA15, 0), player, Layer::OneHanded);
    EXPECT_EQ(player->ChooseMovementAction().action, 2) << "walking with a light in hand";
}

TEST_F(Mobiles, FootstepsSoundOnTheirFrames) {
    struct Case {
        int32_t action, frame, sound;
    } const cases[] = {{0, 1, 299},  {0, 6, 300},  {7, 1, 299}, {23, 6, 300}, {0, 2, 0},
                       {24, 1, 297}, {24, 3, 298}, {24, 6, 0},  {8, 1, 0},    {22, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FootstepSound(c.action, c.frame), c.sound) << c.action << " " << c.frame;
    }
}

TEST_F(Mobiles, OnlyHumansThatShowAStepFrameMakeFootsteps) {
    MobTypes::Apply(testkit::MobTypesText({{400, "HUMAN", 0}, {200, "ANIMAL", 0}}));
    Mobile human(0x20, 400, 0);
    // Counter 1 gives action 0 at frame 1, one of the frames that sound.
    human.idleCounter = 1;
    human.PlayFootsteps();
    EXPECT_EQ(StubCallCount("PlaySoundAtObject 299"), 1u);
    Mobile animal(0x21, 200, 0);
    animal.idleCounter = 1;
    animal.PlayFootsteps();
    human.statusFlags = ObjectStatus::Hidden;
    human.PlayFootsteps();
    // Cleared again so that only the option can silence the last call. The final count covers all
    // stub calls, so a sound from the animal or the hidden human would show there.
    human.statusFlags = 0;
    SetBoolOption(u"Footsteps", false);
    human.PlayFootsteps();
    EXPECT_EQ(StubCalls().size(), 1u);
}

TEST_F(Mobiles, StepFramesComeFromTheBodysTiming) {
    // The first number is the frames per step when walking and the second when running.
    AnimInfo()[50] = {5, 3};
    AnimInfo()[400] = {4, 2};
    Mobile mobile(0x20, 400, 0);
    EXPECT_EQ(mobile.GetStepFrames(), 4);
    mobile.running = true;
    EXPECT_EQ(mobile.GetStepFrames(), 2);
    mobile.falling = true;
    mobile.fallHeight = 33;
    // Running is still set here, yet the sum starts from the walking value 4; the fall adds 6 for
    // a height of 33.
    EXPECT_EQ(mobile.GetStepFrames(), 4 + 6);
    Mobile large(0x21, 1200, 0);
    EXPECT_EQ(large.GetStepFrames(), 5) << "bodies of 1000 and above time as body 50";
}

TEST_F(Mobiles, DeathPlaysTheBodysActionAndMarksTheSerial) {
    MobTypes::Apply(testkit::MobTypesText({{1, "MONSTER", 0}, {2, "SEA_MONSTER", 0}, {3, "ANIMAL", 0}}));
    struct Case {
        uint16_t body;
        bool forward;
        int32_t action, frames;
    } const cases[] = {{1, true, 2, 5},   {1, false, 3, 5},   {2, true, 8, 15},   {3, true, 8, 5},
                       {3, false, 12, 5}, {400, true, 21, 5}, {400, false, 22, 5}};
    uint32_t serial = 0x100;
    for (const Case& c : cases) {
        auto* mobile = new Mobile(serial, c.body, 0);
        mobile->PlayDeathAnimation(0x40000000 + serial, c.forward);
        EXPECT_EQ(mobile->actionState.action, c.action) << c.body;
        EXPECT_EQ(mobile->actionState.frameCount, c.frames) << c.body;
        EXPECT_TRUE(mobile->dying);
        EXPECT_EQ(mobile->Serial(), serial | DyingSerialBit);
        // A record matches on either serial; 0 is passed for the one that is not being asked
        // about.
        EXPECT_TRUE(IsDeathRecordPending(0x40000000 + serial, 0));
        ++serial;
    }
}

TEST_F(Mobiles, DeathRecordsAreKeptOncePerCorpse) {
    EXPECT_EQ(AddDeathRecord(0x40000001, 0x80000005, 3, 1), 1);
    EXPECT_EQ(AddDeathRecord(0x40000002, 0x80000006, 3, 1), 2);
    // A repeated corpse adds nothing and gives the index of its existing record, here 0, while a
    // new record gives the size of the list. A result of 0 is therefore no sign of failure.
    EXPECT_EQ(AddDeathRecord(0x40000001, 0x80000007, 3, 1), 0) << "the index of the corpse's record";
    EXPECT_TRUE(IsDeathRecordPending(0, 0x80000006));
    EXPECT_FALSE(IsDeathRecordPending(0x40000009, 0x80000009));
}

TEST_F(Mobiles, DeathRecordsAreBounded) {
    // Five more than the limit are added, so the records numbered 0 to 4 are pushed out and the
    // last one kept has number MaxDeathRecords + 4.
    for (uint32_t i = 0; i < MaxDeathRecords + 5; ++i) {
        AddDeathRecord(0x40000000 + i, 0x80000000 + i, 0, 1);
    }
    EXPECT_EQ(TheWorldModel().deathRecords.size(), MaxDeathRecords);
    EXPECT_FALSE(IsDeathRecordPending(0x40000000, 0)) << "the oldest went first";
    EXPECT_TRUE(IsDeathRecordPending(0x40000000 + MaxDeathRecords + 4, 0));
}

TEST_F(Mobiles, ResolvingTurnsTheCorpseAndReleasesTheMobile) {
    auto* corpse = new Corpse(0x40000001, Corpse::Graphic);
    auto* mobile = new Mobile(0x20, 400, 0);
    mobile->direction = 0x0B;
    mobile->PlayDeathAnimation(0x40000001, false);
    EXPECT_EQ(FindDeathRecord(0x80000020), corpse);
    // The weak handle is what can still be asked after resolving; the plain pointer must not be
    // used once the mobile has been released.
    const Weak<Mobile> handle(mobile);
    ResolveDeathRecord(0x40000001, 0x80000020, false);
    // 0x0B & 7 is 3, and the backward fall adds 0x80, which makes 0x83.
    EXPECT_EQ(corpse->direction, 0x83) << "direction & 7, backward fall";
    EXPECT_FALSE(handle) << "the mobile is released";
    EXPECT_TRUE(TheWorldModel().deathRecords.empty());
}

TEST_F(Mobiles, ResolvingFollowsTheSerialsOfTheRecordJustRemoved) {
    AddDeathRecord(0x40000001, 0x80000005, 0, 1);
    AddDeathRecord(0x40000002, 0x80000006, 0, 1);
    AddDeathRecord(0x40000003, 0x80000005, 0, 1);
    auto* keep = new Mobile(0x80000005, 400, 0);
    // Only the first corpse is named. Its record carries the mobile serial 0x80000005, which then
    // also removes the third record; the second has another mobile and stays.
    ResolveDeathRecord(0x40000001, 0, true);
    EXPECT_EQ(TheWorldModel().deathRecords.size(), 1u);
    EXPECT_TRUE(IsDeathRecordPending(0x40000002, 0));
    EXPECT_TRUE(IsValidObject(keep)) << "keepMobile releases nothing";
}

TEST_F(Mobiles, ADestroyedMobileResolvesItsRecordsWithoutReleasingItself) {
    auto* mobile = new Mobile(0x20, 400, 0);
    mobile->PlayDeathAnimation(0x40000001, true);
    // The destructor resolves the record itself and must not release the mobile again while it is
    // being destroyed. No corpse object exists here, so a record without one has to resolve as
    // well.
    delete mobile;
    EXPECT_TRUE(TheWorldModel().deathRecords.empty());
}

TEST_F(Mobiles, FastWalkKeysFillTheFirstEmptySlot) {
    PlayerMobile player(0x10, 400, 0);
    for (uint32_t key = 1; key <= 6; ++key) {
        player.PushFastWalkKey(key);
    }
    EXPECT_EQ(player.fastWalkKeys, (std::array<uint32_t, 5>{1, 2, 3, 4, 5})) << "the sixth was dropped";
    // Slots run from 0 to 4, so 5 and -1 are ignored. Writing 0 empties a slot, which is why the
    // next pop passes over slot 0 and gives 2.
    player.SetFastWalkKey(9, 5);
    player.SetFastWalkKey(9, -1);
    player.SetFastWalkKey(0, 0);
    EXPECT_EQ(player.PopFastWalkKey(), 2u);
    EXPECT_EQ(player.PopFastWalkKey(), 3u);
    // A pop takes the first filled slot, so this key in slot 0 comes out before the older 4 and 5.
    player.SetFastWalkKey(7, 0);
    EXPECT_EQ(player.PopFastWalkKey(), 7u);
}

TEST_F(Mobiles, HidingAMobileClosesItsWindowsAndWarModeFollowsTheFlag) {
    auto* mobile = new Mobile(0x20, 400, 0);
    SetObjectFlags(mobile, ObjectStatus::WarMode);
    EXPECT_TRUE(mobile->warMode);
    // The new flags replace the old ones instead of being added to them, so war mode ends here
    // although nothing clears it by name.
    SetObjectFlags(mobile, ObjectStatus::Hidden);
    EXPECT_FALSE(mobile->warMode);
    EXPECT_EQ(StubCallCount("DestroyGumpsOwnedBy"), 1u);
    SetObjectFlags(mobile, ObjectStatus::Hidden);
    EXPECT_EQ(StubCallCount("DestroyGumpsOwnedBy"), 1u) << "only on becoming hidden";
    // Makes the mobile a ghost: the war flag is still stored in statusFlags, but warMode stays
    // false.
    mobile->SetStatusFlag(true);
    SetObjectFlags(mobile, ObjectStatus::WarMode);
    EXPECT_FALSE(mobile->warMode) << "a ghost is never at war";
    EXPECT_EQ(mobile->statusFlags, ObjectStatus::WarMode);
}

TEST_F(Mobiles, TheUpdateRangeDefaultsTo18) {
    PlayerMobile player(0x10, 400, 0);
    EXPECT_EQ(player.GetUpdateRange(), 18);
    player.SetUpdateRange(5);
    EXPECT_EQ(player.GetUpdateRange(), 5);
    player.ResetUpdateRange();
    EXPECT_EQ(player.GetUpdateRange(), 18);
    EXPECT_EQ(player.stamina, 10);
    // -1 in each of the four values is the state before anything has been set.
    EXPECT_EQ(player.windowValues, (std::array<int32_t, 4>{-1, -1, -1, -1}));
}

} // namespace
