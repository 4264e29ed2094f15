/*
 * Loads animation records written by the test and checks how frames advance with the global tick
 * counter. A record is written first, then loaded, then stepped by Tick and AdvanceFrame. The step
 * is stored in the shared entry, so callers asking in the same tick see the same frame.
 */
#include "testkit/install_fixture.h"

#include "resources/anim_data.h"
#include "testkit/animdata_writer.h"
#include "testkit/file_bytes.h"

namespace {

class AnimDataTable : public InstallFixture {
  protected:
    void LoadWith(const testkit::AnimDataWriter& writer) {
        writer.Write(Install() / "animdata.mul");
        AnimData::Load();
    }
    // Advances the tick counter to the given value.
    void RunTo(int32_t tick) {
        while (AnimData::CurrentTick() < tick) {
            AnimData::Tick();
        }
    }
};

TEST_F(AnimDataTable, WithoutTheFileEveryEntryWaitsEightTicks) {
    AnimData::Load();
    EXPECT_EQ(AnimData::Entry(100).interval, 8);
    EXPECT_EQ(AnimData::Entry(100).frameCount, 0);
}

TEST_F(AnimDataTable, DamagedFrameNumbersArePulledInsideTheFrames) {
    testkit::AnimDataWriter writer;
    // The numbers after the frame list are start frame, frame count, interval and delay. A count
    // of 250 is cut to MaxFrames and start frame 3 stays; in entry 9, start frame 7 lies past a
    // count of 4 and becomes 0.
    writer.Entry(16383) = {{}, 3, 250, 1, 0};
    writer.Entry(9) = {{}, 7, 4, 2, 1};
    LoadWith(writer);
    EXPECT_EQ(AnimData::Entry(16383).frameCount, AnimData::MaxFrames);
    EXPECT_EQ(AnimData::Entry(16383).currentFrame, 3);
    EXPECT_EQ(AnimData::Entry(9).currentFrame, 0) << "a start frame past the count";
}

TEST_F(AnimDataTable, TheSharedEntryStepsOncePerTickAndWraps) {
    testkit::AnimDataWriter writer;
    testkit::AnimDataWriter::Record& torch = writer.Entry(50);
    torch = {{10, 11, 12}, 0, 3, 2, 1};
    writer.Entry(51) = {{}, 0, 0, 1, 0};
    LoadWith(writer);
    // The counter's starting value is not assumed. An even tick moves on by 1 and an odd one by 2,
    // so the target is odd either way.
    RunTo(AnimData::CurrentTick() + (AnimData::CurrentTick() % 2 == 0 ? 1 : 2));
    // (tick + delay 1) is even now: the entry steps once, however many objects show it.
    EXPECT_EQ(AnimData::AdvanceFrame(50), std::optional<int8_t>(11));
    EXPECT_EQ(AnimData::AdvanceFrame(50), std::optional<int8_t>(11));
    AnimData::Tick();
    EXPECT_EQ(AnimData::AdvanceFrame(50), std::nullopt) << "between intervals";
    AnimData::Tick();
    EXPECT_EQ(AnimData::AdvanceFrame(50), std::optional<int8_t>(12));
    // Two ticks reach the next even sum. The index goes from 2 to 3, equals the frame count and
    // returns to 0, which holds frame 10.
    AnimData::Tick();
    AnimData::Tick();
    EXPECT_EQ(AnimData::AdvanceFrame(50), std::optional<int8_t>(10)) << "wrapped at the frame count";
    EXPECT_EQ(AnimData::AdvanceFrame(51), std::nullopt) << "no frames: not animated";
}

} // namespace
