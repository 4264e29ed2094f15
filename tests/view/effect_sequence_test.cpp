/*
 * Tests that effects, sounds and animations queued while an effect sequence is open are held back,
 * and that closing the sequence replays them for the given number of repetitions. Sounds take no
 * time, so a run of them finishes inside the close. A graphical effect or an animation holds the
 * replay until it ends, which the tests bring about by running window updates.
 */
#include "core/call_hook.h"
#include "tests/view/effects_fixture.h"

#include "view/server_effects.h"
#include "world/terrain_events.h"
#include "world/world_view_requests.h"

#include <array>
#include <cstring>

namespace {

using namespace effectstest;

class EffectSequenceTest : public EffectsFixture {
  protected:
    // The sound packet's record as its handler queues it: sound, x, y, z.
    static void QueueSound(uint16_t sound, uint16_t x = 1, uint16_t y = 2, uint16_t z = 3) {
        const std::array<uint16_t, 4> fields{sound, x, y, z};
        std::array<uint8_t, sizeof fields> bytes{};
        // Four 16-bit fields in memory order make 2 x 4 = 8 bytes, the size the call below passes
        // beside them; a change of the record must change both.
        std::memcpy(bytes.data(), fields.data(), bytes.size());
        CallHook(&WorldViewRequests::appendToEffectSequence, 8, bytes);
    }

    // Source and target are the same tile, and the effect's life is set by the second effect byte:
    // a duration of 3 becomes a counter of 3.
    static GraphicalEffectRequest Request(uint8_t kind, Mobile* source, uint8_t duration) {
        GraphicalEffectRequest request;
        request.type = kind;
        request.source = source;
        request.graphic = MissileArt;
        request.sourcePlace = {CentreX, CentreY, 0};
        request.targetPlace = {CentreX, CentreY, 0};
        request.effectBytes = {10, duration, 0, 0, 0, 0};
        return request;
    }
};

TEST_F(EffectSequenceTest, OpeningTwiceAndClosingWithoutOneChangeNothing) {
    EXPECT_FALSE(CallHook(&WorldViewRequests::isEffectSequenceOpen));
    EXPECT_FALSE(EffectSequences::Close(1));
    EXPECT_TRUE(EffectSequences::Open());
    EXPECT_FALSE(EffectSequences::Open());
    EXPECT_TRUE(CallHook(&WorldViewRequests::isEffectSequenceOpen));
    EXPECT_TRUE(EffectSequences::Close(1));
    EXPECT_FALSE(CallHook(&WorldViewRequests::isEffectSequenceOpen));
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

TEST_F(EffectSequenceTest, SoundsPlayAtOnceForEveryRepetition) {
    OpenEffectSequence();
    QueueSound(77);
    EXPECT_TRUE(StubCalls().empty());
    CloseEffectSequence(3);
    EXPECT_EQ(StubCalls(), std::vector<std::string>(3, "sound 77 at 1,2,3"));
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

TEST_F(EffectSequenceTest, ALongRunOfSoundsReplaysWithoutDeepening) {
    size_t played = 0;
    // The replacement handler captures nothing, so it reaches the local count through a static
    // pointer, set again in each run because the static outlives the local.
    static size_t* counter = nullptr;
    counter = &played;
    TheSoundRequests().playSoundAtObject = [](int32_t, int32_t, int32_t, int32_t, float, int32_t, int32_t,
                                              int32_t) { ++*counter; };
    OpenEffectSequence();
    for (int32_t i = 0; i < 300; ++i) {
        QueueSound(static_cast<uint16_t>(i));
    }
    CloseEffectSequence(255);
    // All 300 x 255 = 76500 sounds come out of the one close, so a replay that called itself for
    // the next record would go that deep in the stack.
    EXPECT_EQ(played, 300u * 255u);
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

TEST_F(EffectSequenceTest, TheRecordCountIsBounded) {
    EffectSequences::Open();
    for (size_t i = 0; i < EffectSequence::MaxRecords + 50; ++i) {
        QueueSound(1);
    }
    size_t played = 0;
    static size_t* counter = nullptr;
    counter = &played;
    TheSoundRequests().playSoundAtObject = [](int32_t, int32_t, int32_t, int32_t, float, int32_t, int32_t,
                                              int32_t) { ++*counter; };
    EffectSequences::Close(1);
    EXPECT_EQ(played, EffectSequence::MaxRecords);
}

TEST_F(EffectSequenceTest, EffectsWaitForEachOther) {
    OpenEffectSequence();
    CreateGraphicalEffectShort(Request(2, nullptr, 2));
    QueueSound(5);
    CreateGraphicalEffectShort(Request(2, nullptr, 3));
    EXPECT_TRUE(Effects().empty());
    CloseEffectSequence(1);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(StubCalls().empty());
    Updates(2);
    // The first ended: the sound played at once and the second effect began.
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"sound 5 at 1,2,3"});
    ASSERT_EQ(Effects().size(), 1u);
    // The second effect still has its full count: it began in the update that ended the first and
    // loses nothing to it.
    EXPECT_EQ(Effects()[0]->Counter(), 3);
    Updates(3);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

TEST_F(EffectSequenceTest, ARecordWhoseMobileWentIsSkipped) {
    Mobile* mobile = PlaceMobile(0x100, CentreX, CentreY);
    OpenEffectSequence();
    CreateGraphicalEffectShort(Request(3, mobile, 4));
    // The record outlives its mobile here; both repetitions have to pass over it without creating
    // an effect, so that the sequence is finished by the end of the close.
    delete mobile;
    CloseEffectSequence(2);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

TEST_F(EffectSequenceTest, TwoSequencesReplaySideBySide) {
    // Two runs each: the first sequence ends after 2 + 2 = 4 updates, the second after 4 + 4 = 8.
    // After four updates only the second one's last run is left.
    for (const uint8_t duration : {2, 4}) {
        OpenEffectSequence();
        CreateGraphicalEffectShort(Request(2, nullptr, duration));
        CloseEffectSequence(2);
    }
    EXPECT_EQ(Effects().size(), 2u);
    EXPECT_EQ(EffectSequences::ReplayingCount(), 2u);
    Updates(2);
    // The first sequence's second run began; the second is still on its first.
    EXPECT_EQ(Effects().size(), 2u);
    Updates(2);
    EXPECT_EQ(Effects().size(), 1u);
    Updates(4);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

TEST_F(EffectSequenceTest, RemovingAllEffectsStartsTheNextRecord) {
    OpenEffectSequence();
    CreateGraphicalEffectShort(Request(2, nullptr, 50));
    CreateGraphicalEffectShort(Request(2, nullptr, 60));
    CloseEffectSequence(1);
    ASSERT_EQ(Effects().size(), 1u);
    PlayerPlaced().Emit();
    FlushClosedGumps();
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->Counter(), 60);
}

TEST_F(EffectSequenceTest, TheLongLightningReplaysWithItsMobileHueAndMode) {
    Mobile* mobile = PlaceMobile(0x100, CentreX + 1, CentreY);
    OpenEffectSequence();
    // The request names the centre tile while the mobile stands one tile east, so the position
    // checked at the end can only come from the mobile.
    CreateGraphicalEffect(Request(1, mobile, 0), 33, 2);
    CloseEffectSequence(1);
    const std::vector<EffectGump*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->IsLightning());
    EXPECT_EQ(effects[0]->Hue(), 33u);
    EXPECT_EQ(effects[0]->RenderMode(), 2u);
    EXPECT_EQ(effects[0]->WorldPart()->x, CentreX + 1);
}

TEST_F(EffectSequenceTest, AnAnimationHoldsTheReplayUntilItsActionEnds) {
    Mobile* mobile = PlaceMobile(0x100, CentreX, CentreY);
    // These start values differ from those expected after the close, so the checks pass only if
    // the replay writes them.
    mobile->actionState.repeatCount = 0;
    mobile->actionState.backward = true;
    OpenEffectSequence();
    mobile->PlayAnimation(12, 7, 3, 0, true, true);
    QueueSound(9);
    CloseEffectSequence(1);
    EXPECT_TRUE(mobile->actionState.running);
    EXPECT_EQ(mobile->actionState.action, 12);
    EXPECT_EQ(mobile->actionState.frameCount, 7);
    EXPECT_EQ(mobile->actionState.frameDelay, 3);
    EXPECT_EQ(mobile->actionState.repeatCount, 1);
    EXPECT_FALSE(mobile->actionState.backward);
    Updates(3);
    EXPECT_TRUE(StubCalls().empty());
    // Clearing the flag stands for the end of the action: three updates alone did not release the
    // sound, the one after this does.
    mobile->actionState.running = false;
    UpdateGumps();
    EXPECT_EQ(StubCalls(), std::vector<std::string>{"sound 9 at 1,2,3"});
    EXPECT_EQ(EffectSequences::ReplayingCount(), 0u);
}

} // namespace
