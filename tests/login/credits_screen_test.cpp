/*
 * Drives CreditsScreen with credits.dat texts written by each test, over a demo install, a screen
 * buffer and a recording music player. After Load, most tests call Advance, Step, HandleEvent or
 * Draw directly, so they can check lines, scroll and pixels without the full loop; others go
 * through Run. What the screen does to the outside is read from two shared places: StubCalls lists
 * the music calls in order, and EndedWith holds the code given to the end-process hook. SetUp
 * resets both before the test body starts.
 */
#include "audio/digital_music.h"
#include "audio/music.h"
#include "core/stub_trace.h"
#include "display/screen_buffer.h"
#include "login/credits_screen.h"
#include "platform/events.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/fake_clock.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Stays at -1 until the hook is called, so -1 means that the program was not asked to end. At
// namespace scope it can be set by a lambda that captures nothing.
int32_t EndedWith = -1;

// A digital player that starts every song and records what the songs ask of it.
class RecordingDigitalMusic : public DigitalMusic {
  public:
    bool Play(int32_t song) override {
        RecordStubCall("play " + std::to_string(song));
        return true;
    }
    bool IsPlaying() override { return false; }
    void StopAll() override { RecordStubCall("stop"); }
    void SetVolume(int32_t) override {}
};

class Credits : public InstallFixture {
  protected:
    // The data files are written before the table is opened and the fonts are loaded. The call
    // list is cleared after those steps, so that nothing recorded during set-up shows up in the
    // exact lists the tests compare.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
        LoadUnicodeFonts();
        CreateScreenBuffer();
        TheCreditsScreenState().endProcessHook = [](int code) { EndedWith = code; };
        EndedWith = -1;
        StubCalls().clear();
        TheMusicState().digital = &digital;
    }
    void WriteCredits(const std::string& text) { testkit::WriteText(Install() / "credits.dat", text); }
    // Pixels lie row by row: with a width of 640, the point (0, 100) is element 64000. There is no
    // range check, so callers must stay inside the buffer.
    static uint16_t Pixel(int32_t x, int32_t y) {
        const ScreenBufferState& buffer = ScreenBuffer();
        return buffer.pixels[static_cast<size_t>(y * buffer.width + x)];
    }
    static platform::Event EventOf(platform::EventKind kind,
                                   platform::MouseButton button = platform::MouseButton::Left) {
        platform::Event event;
        event.kind = kind;
        event.button = button;
        return event;
    }
    RecordingDigitalMusic digital;
};

TEST_F(Credits, DirectivesSetColourFontAndSongsOfTheShownLines) {
    // A directive needs the space after its mark, so "!color 5" is shown as text, while "! color=5
    // font" is taken as a directive, shows nothing and changes nothing. Colour and font hold for
    // the next line alone: the empty line after "Producer" is back at the defaults.
    WriteCredits("! defaultcolor #FFFFFF song 3 song 7\n"
                 "TITLE\n"
                 "! color #FF8000 font 2\n"
                 "Producer\n"
                 "\n"
                 "!color 5\n"
                 "! color=5 font\n"
                 "Last\n");
    CreditsScreen screen;
    ASSERT_TRUE(screen.Load());
    const std::vector<CreditsLine>& lines = screen.Lines();
    // This must stop the test on a mismatch, because the loop below uses the same index for the
    // five expected entries.
    ASSERT_EQ(lines.size(), 5u);
    // Colours are cut to five bits a channel. For #FF8000 red is 31 and green 16, so 31 * 1024 +
    // 16 * 32 gives 0x7E00.
    const struct {
        std::u16string text;
        int32_t colour, font;
    } expected[] = {
        {u"TITLE", 0x7FFF, 0},    {u"Producer", 0x7E00, 2}, {u"", 0x7FFF, 0},
        {u"!color 5", 0x7FFF, 0}, {u"Last", 0x7FFF, 0},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].colour, expected[i].colour);
        EXPECT_EQ(lines[i].font, expected[i].font);
        EXPECT_GT(lines[i].height, 0) << "an empty line still takes one line height";
    }
    EXPECT_EQ(screen.Songs(), (std::vector<int32_t>{3, 7}));
    EXPECT_EQ(screen.CurrentSong(), 3);
    EXPECT_EQ(lines[2].width, 0);
}

TEST_F(Credits, ADefaultColourStaysForTheNextShowingAndOutOfRangeValuesAreCut) {
    WriteCredits("First\n! defaultcolor #0000FF font 9\nSecond\n");
    CreditsScreen first;
    ASSERT_TRUE(first.Load());
    // The first line comes before the directive and still has the starting default. The second
    // screen reads the same file, yet its first line is already blue, so the default outlives the
    // CreditsScreen object. Font 9 is cut to 2.
    EXPECT_EQ(first.Lines()[0].colour, 0x7777);
    EXPECT_EQ(first.Lines()[1].colour, 0x001F);
    EXPECT_EQ(first.Lines()[1].font, 2);
    CreditsScreen second;
    ASSERT_TRUE(second.Load());
    EXPECT_EQ(second.Lines()[0].colour, 0x001F);
}

TEST_F(Credits, NothingToShowMeansTheScreenDoesNotRun) {
    // remove does not throw when the file is absent, so this works whether or not set-up wrote
    // one.
    std::filesystem::remove(Install() / "credits.dat");
    CreditsScreen missing;
    EXPECT_FALSE(missing.Run());
    WriteCredits("! song 4\n! defaultfont 1\n");
    CreditsScreen directives;
    EXPECT_FALSE(directives.Run());
    EXPECT_TRUE(StubCalls().empty()) << "no music starts for nothing";
}

TEST_F(Credits, TheScrollMovesToTheNextLineWithoutAJumpAndEndsAfterTheLast) {
    WriteCredits("! font 1\nA\nB\n");
    CreditsScreen screen;
    ASSERT_TRUE(screen.Load());
    // The font directive covers "A" but not "B", so the two heights are read separately and not
    // taken as equal.
    const int32_t first = screen.Lines()[0].height;
    const int32_t second = screen.Lines()[1].height;
    EXPECT_EQ(screen.ScrollOffset(), -30);
    // A line's top is at 480 minus the offset: at -30 it waits 30 pixels below the screen, at 480
    // it touches the top edge, and at 480 plus its height it has left. This advance stops one
    // pixel short of that. The next pixel makes B the top line and takes A's height off the
    // offset, which returns it to 480.
    screen.Advance(30 + 480 + first - 1);
    EXPECT_EQ(screen.TopLine(), 0);
    EXPECT_EQ(screen.ScrollOffset(), 480 + first - 1);
    screen.Advance(1);
    EXPECT_EQ(screen.TopLine(), 1);
    EXPECT_EQ(screen.ScrollOffset(), 480) << "the new top line sits at the top edge";
    EXPECT_FALSE(screen.Done());
    screen.Advance(second - 1);
    EXPECT_FALSE(screen.Done());
    screen.Advance(1);
    EXPECT_TRUE(screen.Done());
}

TEST_F(Credits, AFrameThatFellBehindCatchesUpByWholePeriods) {
    testkit::FakeClock clock;
    WriteCredits("Line\n");
    CreditsScreen screen;
    ASSERT_TRUE(screen.Load());
    // Two periods of 33 bring -70 to -4, which gives two extra pixels besides the step's own. The
    // frame takes no time on the fake clock, so a full 33 is added and 29 remains.
    screen.Timer().accumulator = -70;
    screen.Step();
    EXPECT_EQ(screen.ScrollOffset(), -30 + 3) << "one step and two missed periods";
    EXPECT_EQ(screen.Timer().accumulator, -4 + 33)
        << "the remainder stays, the quick frame adds its spare time";
    screen.Step();
    EXPECT_EQ(screen.ScrollOffset(), -30 + 4) << "ahead: it waits and moves one pixel";
    // The 29 left over is used up by the wait; had it been kept, the sum would be 62.
    EXPECT_EQ(screen.Timer().accumulator, 33);
}

TEST_F(Credits, EventsEndTheScreenPlayTheNextSongOrEndTheProgram) {
    using platform::EventKind;
    using platform::MouseButton;
    const struct {
        platform::Event event;
        bool done;
        int32_t ended;
    } cases[] = {
        {EventOf(EventKind::KeyDown), true, -1},
        {EventOf(EventKind::ButtonDown, MouseButton::Left), true, -1},
        {EventOf(EventKind::ButtonUp, MouseButton::Right), true, -1},
        {EventOf(EventKind::ButtonDown, MouseButton::Middle), false, -1},
        {EventOf(EventKind::PointerMove), false, -1},
        {EventOf(EventKind::CloseRequested), true, 1},
        {EventOf(EventKind::Quit), true, 1},
    };
    WriteCredits("! song 5 song 6\nLine\n");
    // Each case gets a new screen and a reset EndedWith, so that neither an ended screen nor an
    // earlier exit code carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event.kind));
        EndedWith = -1;
        CreditsScreen screen;
        ASSERT_TRUE(screen.Load());
        screen.HandleEvent(c.event);
        EXPECT_EQ(screen.Done(), c.done);
        EXPECT_EQ(EndedWith, c.ended);
    }
    CreditsScreen screen;
    ASSERT_TRUE(screen.Load());
    // A notice moves on to the next song and wraps round: from 5 to 6, back to 5, then 6 again.
    for (int i = 0; i < 3; ++i) {
        screen.HandleEvent(EventOf(EventKind::Notice));
    }
    // The list is exact, so it also shows that loading the screens and handling the earlier events
    // made no music calls.
    EXPECT_EQ(StubCalls(), (std::vector<std::string>{"stop", "play 6", "stop", "play 5", "stop", "play 6"}));
    EXPECT_FALSE(screen.Done());
}

TEST_F(Credits, ALineIsDrawnCentredInItsColourOverTheBackground) {
    WriteCredits("! color #FF0000\nWWWW\n");
    CreditsScreen screen;
    ASSERT_TRUE(screen.Load());
    const CreditsLine& line = screen.Lines()[0];
    // Brings the offset to 240, which puts the top of the line at 480 - 240 = 240.
    screen.Advance(30 + 240);
    screen.Draw();
    const int32_t left = (640 - line.width) / 2;
    int32_t red = 0;
    int32_t outside = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            // 0x7C00 is full red with no green or blue. The count of strays works only while the
            // background has no such pixel.
            if (Pixel(x, y) != 0x7C00) {
                continue;
            }
            ++red;
            const bool inLine = x >= left && x < left + line.width && y >= 240 && y < 240 + line.height;
            outside += inLine ? 0 : 1;
        }
    }
    // Without this check a screen that drew no text would pass, as it would have no red outside
    // the line either.
    EXPECT_GT(red, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_NE(Pixel(0, 100), 0) << "the background covers the screen";
}

TEST_F(Credits, AKeyEndsTheRunAndTheBackgroundGoes) {
    WriteCredits("! song 9\nLine\n");
    // Drawn without Run, this screen supplies the credits background's pixel for the last
    // comparison and adds nothing to the music calls.
    CreditsScreen shown;
    ASSERT_TRUE(shown.Load());
    shown.Draw();
    const auto credits = Pixel(0, 100);
    ASSERT_NE(credits, 0);
    auto& display = dynamic_cast<platform::HeadlessDisplay&>(platform::TheDisplay());
    // The key is queued before Run, so the loop finds it at once and the test cannot hang. The
    // cast above throws if the display is not the headless one.
    display.Inject(EventOf(platform::EventKind::KeyDown));
    // Load is not called here: Run reads the file itself, as "play 9" in the call list shows.
    CreditsScreen screen;
    EXPECT_TRUE(screen.Run());
    EXPECT_TRUE(screen.Done());
    EXPECT_EQ(screen.ScrollOffset(), -30) << "the key came before the first frame";
    EXPECT_EQ(StubCalls(), (std::vector<std::string>{"stop", "stop", "play 9", "stop"}));
    EXPECT_NE(Pixel(0, 100), credits) << "the main menu's backdrop replaces the credits background";
}

} // namespace
