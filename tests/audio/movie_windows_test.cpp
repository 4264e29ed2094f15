/*
 * Opens movie windows over a demo installation and draws them by hand into a 640 by 480 screen
 * buffer, as the game tick would. DrawOnce is the heart of it: it draws the front window, flushes
 * the closed ones and moves the movie clock on, so a movie advances as a test draws it. When a
 * movie ends or cannot be played, the next one of its chain opens or the main menu is asked for,
 * which a hook counts. Other tests look at pixels, rendered sound, reports, keys and subtitles.
 */
#include "audio/audio_services.h"
#include "audio/missing_media.h"
#include "audio/movie_gump.h"
#include "audio/movie_player.h"
#include "audio/sound_device.h"
#include "audio/sound_device_owner.h"
#include "core/hook_tables.h"
#include "gfx/painter.h"
#include "platform/audio_device.h"
#include "platform/files.h"
#include "resources/string_table.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_movies.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"
#include "testkit/string_table_writer.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/main_menu_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Movie time in milliseconds, read through the hook set in SetUp and moved on by the drawing code
// alone.
uint32_t Clock = 0;
int MenusShown = 0;

class MovieWindows : public InstallFixture {
  protected:
    static constexpr int32_t Frames = 4;

    void SetUp() override {
        InstallFixture::SetUp();
        OpenTable();
        ASSERT_TRUE(WriteDemoMovies(Install(), Frames));
        Clock = 1000;
        MenusShown = 0;
        SetMovieClock([] { return Clock; });
        // Takes the place of the real menu, so a test can tell that a chain reached its end, and
        // how often.
        TheMainMenuRequests().showMainMenu = [] { ++MenusShown; };
        screen.assign(640 * 480, 0);
    }
    void TearDown() override {
        while (GumpList().front != nullptr) {
            GumpList().front->Close();
            // Flushed after each close, so that the front of the list moves on to the next window
            // and the loop can end.
            FlushClosedGumps();
        }
        ResetProcessState();
        InstallFixture::TearDown();
    }

    // Null when the list is empty and also when the front window is of another kind, so the loops
    // end at either.
    static MovieGump* FrontMovie() { return dynamic_cast<MovieGump*>(GumpList().front); }

    // Draws the window list's front window once, as the game tick would, and lets time pass.
    void DrawOnce() {
        Painter painter({screen.data(), 640, 480, 640, PixelLayout::Rgb555});
        if (Gump* front = GumpList().front) {
            front->Draw(painter);
        }
        // A movie may close during its own draw. The flush comes after it, once nothing uses the
        // window any more.
        FlushClosedGumps();
        // A little more than the 66.7 ms of one frame at 15 frames a second, so each draw finds
        // the next frame due.
        Clock += 70;
    }

    // Draws until no movie is in front; the names of the movies in the order they were shown.
    std::vector<std::string> RunChain() {
        std::vector<std::string> shown;
        // The limit of 200 draws keeps a movie that does not end from hanging the test.
        for (int i = 0; i < 200 && FrontMovie() != nullptr; ++i) {
            // Copied before the draw, which may close this window and put another in front.
            const std::string name = FrontMovie()->Name();
            if (shown.empty() || shown.back() != name) {
                shown.push_back(name);
            }
            DrawOnce();
        }
        return shown;
    }

    uint16_t Pixel(int32_t x, int32_t y) const { return screen[static_cast<size_t>(y) * 640 + x]; }

    std::vector<uint16_t> screen;
};

TEST_F(MovieWindows, TheChainsRunToTheMainMenuWithWhateverFilesThereAre) {
    struct Case {
        const char* what;
        int32_t chain;
        std::vector<const char*> missing;
        std::vector<std::string> shown;
    };
    // The chain number decides what follows the first logo: 3 goes straight to the menu, 4 shows
    // the second logo first, and 1 shows the second logo and the intro.
    const std::vector<Case> cases = {
        {"first launch", 1, {}, {"qnlogo.bik", "vrwlogo.bik", "intro.bik"}},
        {"later launches", 4, {}, {"qnlogo.bik", "vrwlogo.bik"}},
        {"no intro", 1, {"intro.bik"}, {"qnlogo.bik", "vrwlogo.bik", "intro.bik"}},
        {"no movies at all",
         1,
         {"qnlogo.bik", "vrwlogo.bik", "intro.bik"},
         {"qnlogo.bik", "vrwlogo.bik", "intro.bik"}},
        {"studio logo only", 3, {}, {"qnlogo.bik"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for each case, because the case before may have removed some of the files.
        ASSERT_TRUE(WriteDemoMovies(Install(), Frames));
        for (const char* name : c.missing) {
            std::filesystem::remove(Install() / "music" / name);
        }
        MenusShown = 0;
        OpenMovieWindow("qnlogo.bik", c.chain);
        // Missing movies are among the names too: their window still comes up, and it is drawing
        // it that leads on to the next.
        EXPECT_EQ(RunChain(), c.shown);
        EXPECT_EQ(MenusShown, 1);
        EXPECT_FALSE(IsMoviePlaying());
        EXPECT_TRUE(IsMusicEnabled()) << "the music setting is back";
    }
}

// A window under the movies, as the main menu lies under the start-up movies: one colour all over.
class WindowBehind : public Gump {
  public:
    // Must be a value the movies do not show at the middle of the screen, or a movie's own picture
    // would pass for a gap.
    static constexpr uint16_t Colour = 0x1234;
    WindowBehind() : Gump(0, 0, nullptr, 0, 640, 480) {}
    void Draw(Painter& painter) override { painter.FillRect({0, 0, 640, 480}, Colour); }
};

TEST_F(MovieWindows, TheWindowBehindNeverShowsBetweenTwoMoviesOfAChain) {
    (new WindowBehind())->Link(nullptr);
    OpenMovieWindow("qnlogo.bik", 4);
    std::vector<std::string> shownBehind;
    for (int pass = 0; pass < 200 && FrontMovie() != nullptr; ++pass) {
        const std::string playing = FrontMovie()->Name();
        // Every window back to front, as a frame of the game tick draws them.
        Painter painter({screen.data(), 640, 480, 640, PixelLayout::Rgb555});
        // The flush waits until after this loop because the loop asks a window for its sibling
        // after drawing it, and a movie may have closed in that draw.
        for (Gump* gump = GumpList().back; gump != nullptr && IsValidObject(gump);
             gump = gump->PreviousSibling()) {
            gump->Draw(painter);
        }
        FlushClosedGumps();
        Clock += 70;
        // Looked at only while a movie is in front: once the chain has ended, the window behind is
        // meant to be seen.
        if (FrontMovie() != nullptr && Pixel(320, 240) == WindowBehind::Colour) {
            shownBehind.push_back(playing + " to " + FrontMovie()->Name());
        }
    }
    EXPECT_EQ(FrontMovie(), nullptr) << "the chain ran to its end";
    EXPECT_EQ(shownBehind, std::vector<std::string>{});
}

TEST_F(MovieWindows, AMissingMovieIsReportedOnceAndSkipped) {
    std::filesystem::remove(Install() / "music" / "vrwlogo.bik");
    for (int run = 0; run < 2; ++run) {
        // Emptied before each run, so that the second run's text cannot be what the first one
        // left.
        TheReportState().text[0] = '\0';
        OpenMovieWindow("qnlogo.bik", 4);
        RunChain();
        const bool reported = std::string(TheReportState().text).find("vrwlogo.bik") != std::string::npos;
        EXPECT_EQ(reported, run == 0) << run;
    }
    EXPECT_EQ(MenusShown, 2);
}

TEST_F(MovieWindows, AMovieThatIsNoRegularFileIsReportedAndSkippedUnopened) {
    // Opening a pipe nobody writes to would wait for a writer for ever, the window up and nothing drawn.
    const std::filesystem::path pipe = Install() / "music" / "vrwlogo.bik";
    std::filesystem::remove(pipe);
    ASSERT_TRUE(platform::MakeNamedPipe(pipe.string()));
    TheReportState().text[0] = '\0';
    OpenMovieWindow("qnlogo.bik", 4);
    // The pipe's window is shown like any other movie's, but the chain goes on to the menu instead
    // of waiting in it.
    EXPECT_EQ(RunChain(), (std::vector<std::string>{"qnlogo.bik", "vrwlogo.bik"}));
    EXPECT_EQ(MenusShown, 1);
    const std::string report = TheReportState().text;
    EXPECT_NE(report.find("vrwlogo.bik' is not a regular file"), std::string::npos) << report;
}

TEST_F(MovieWindows, FramesShowTheClipDoubledAtItsPlaceAndMusicIsOffMeanwhile) {
    OpenMovieWindow("vrwlogo.bik", 0);
    MovieGump* movie = FrontMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->Playing());
    EXPECT_TRUE(IsMoviePlaying());
    EXPECT_FALSE(IsMusicEnabled());
    EXPECT_EQ(KeyboardFocusGump(), movie);
    DrawOnce();
    // 0xC04020 as 555: red 24, green 8, blue 4, within the coding's loss.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {600, 20}}) {
        // The three points lie in two corners and near the right edge, so the doubled clip has to
        // fill the whole screen. Each colour takes five bits, red uppermost.
        const uint16_t pixel = Pixel(x, y);
        EXPECT_NEAR((pixel >> 10) & 31, 24, 2) << x << "," << y;
        EXPECT_NEAR((pixel >> 5) & 31, 8, 2) << x << "," << y;
        EXPECT_NEAR(pixel & 31, 4, 2) << x << "," << y;
    }
    // The white bar of the first frame, doubled: x 0..39, y 160..319.
    EXPECT_GE((Pixel(10, 240) >> 10) & 31, 29);
    // Outside the bar red is back at about 24, so 26 is the most that the coding's loss allows.
    EXPECT_LE((Pixel(100, 240) >> 10) & 31, 26);
    // The frames follow the movie's clock: one frame per 1/15 s.
    int32_t draws = 0;
    while (FrontMovie() != nullptr && draws < 100) {
        DrawOnce();
        ++draws;
    }
    // One frame was already drawn before the loop, hence Frames - 1.
    EXPECT_GE(draws, Frames - 1);
    EXPECT_TRUE(IsMusicEnabled());
}

TEST_F(MovieWindows, TheMovieSoundsThroughTheAudioOutputUntilItsWindowCloses) {
    constexpr int32_t Rate = DemoMovieSoundRate;
    // 30 frames last two seconds, enough for the half second of sound that is measured below.
    ASSERT_TRUE(WriteDemoMovies(Install(), 30));
    // Put in place before the window opens, so that the movie has an output to play through.
    InstallSoundDevice(platform::CreateOfflineAudioDevice(Rate));
    OpenMovieWindow("vrwlogo.bik", 0);
    std::vector<int16_t> heard;
    // Each draw lets 70 ms pass; the output plays the same time.
    std::vector<int16_t> out(2 * Rate * 70 / 1000);
    auto playDraw = [&] {
        DrawOnce();
        platform::AudioDevice* device = TheDirectSound();
        device->Render(out.data(), out.size() / 2);
        for (size_t i = 0; i < out.size(); i += 2) {
            heard.push_back(out[i]);
        }
    };
    // The second condition ends the loop after four seconds of sound should the movie not close,
    // and the assertion below then fails.
    while (FrontMovie() != nullptr && heard.size() < static_cast<size_t>(4 * Rate)) {
        playDraw();
    }
    ASSERT_EQ(FrontMovie(), nullptr);
    // The second logo's note is 660 Hz: count its rising zero crossings over half a second from
    // where the sound begins.
    size_t begin = 0;
    while (begin < heard.size() && heard[begin] == 0) {
        ++begin;
    }
    ASSERT_LT(begin + Rate / 2, heard.size());
    int crossings = 0;
    for (size_t i = begin + 1; i < begin + Rate / 2; ++i) {
        // Adds one where a sample below zero is followed by one at or above it, which happens once
        // per wave: 660 Hz for half a second gives 330.
        crossings += heard[i - 1] < 0 && heard[i] >= 0;
    }
    EXPECT_NEAR(crossings, 330, 330 * 0.05);
    // Marks where the window was gone. The samples rendered after it must all be zero, so the
    // sound has to stop together with its window.
    const size_t movieEnd = heard.size();
    for (int draw = 0; draw < 5; ++draw) {
        playDraw();
    }
    EXPECT_EQ(std::vector<int16_t>(heard.begin() + static_cast<ptrdiff_t>(movieEnd), heard.end()),
              std::vector<int16_t>(heard.size() - movieEnd, 0))
        << "silent once the window closed";
    InstallSoundDevice(nullptr);
}

TEST_F(MovieWindows, TheIntroIsPlacedLowerAndOnlySkippableMoviesEndAtAKey) {
    OpenMovieWindow("qnlogo.bik", 0);
    DrawOnce();
    // 27 is the Escape key. Neither it nor the click may end a logo, which the draw after them
    // would show.
    FrontMovie()->OnKey(27);
    FrontMovie()->OnLButtonDown(5, 5);
    DrawOnce();
    ASSERT_NE(FrontMovie(), nullptr) << "a logo plays on";
    FrontMovie()->Close();
    FlushClosedGumps();

    OpenIntroMovieWindow();
    // Filled with white first, so that black above the picture proves the area was cleared and not
    // merely left alone.
    screen.assign(640 * 480, 0x7FFF);
    DrawOnce();
    EXPECT_EQ(Pixel(320, 10), 0) << "the game area is cleared around the movie";
    EXPECT_NE(Pixel(320, 100), 0) << "the intro's picture starts 54 rows down";
    FrontMovie()->OnKey(27);
    DrawOnce();
    EXPECT_EQ(FrontMovie(), nullptr);
    EXPECT_EQ(MenusShown, 1);
}

TEST_F(MovieWindows, AMovieLargerThanTheGameAreaOrOfNoKnownKindEndsAtOnce) {
    // The doubled clip is 640 pixels wide and does not fit into 600, so the movie ends at its
    // first draw.
    testkit::SetDisplayGeometry({600, 480});
    OpenMovieWindow("qnlogo.bik", 3);
    DrawOnce();
    EXPECT_EQ(FrontMovie(), nullptr);
    EXPECT_EQ(MenusShown, 1);
    // Back to a size that would fit, so that the next movie is turned down for its name alone.
    testkit::SetDisplayGeometry({640, 480});
    OpenMovieWindow("credits.bik", 3);
    MovieGump* unknown = FrontMovie();
    ASSERT_NE(unknown, nullptr);
    // An unknown movie still gets a window, but it takes neither the playing state nor the
    // keyboard. The next draw closes it and goes on to the menu.
    EXPECT_FALSE(unknown->Playing());
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_NE(KeyboardFocusGump(), unknown);
    DrawOnce();
    EXPECT_EQ(MenusShown, 2);
}

TEST_F(MovieWindows, IntroSubtitlesAppearFromTheirFrameOn) {
    // Three frames more than the first subtitle's number, so the movie is still running when that
    // subtitle is due.
    ASSERT_TRUE(WriteDemoMovies(Install(), IntroMovieGump::FirstSubtitleFrame + 3));
    testkit::WriteDemoArtAndText(Install().string());
    LoadUnicodeFonts();
    testkit::StringTableSpec intro;
    intro.internalName = "intro";
    intro.strings = {u"Long ago", u"In a far land"};
    // Frame 127 is time 681: the second line's range; the first one's would start before frame 127.
    intro.times = {{0, 680}, {681, 900}};
    // The table and the fonts are in place before the intro opens, so that the subtitles are there
    // when it needs them.
    testkit::WriteBytes(Install() / "intro.enu", testkit::EncodeStringTable(intro));
    OpenIntroMovieWindow();
    auto textBelowThePicture = [this] {
        int32_t white = 0;
        // These rows lie below the intro's picture, in the area that is cleared to black, so a
        // pixel that is not zero belongs to a subtitle.
        for (int32_t y = 380; y < 440; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                white += Pixel(x, y) != 0 ? 1 : 0;
            }
        }
        return white;
    };
    // The first draw shows frame 0, so this many draws end on the frame just before the first
    // subtitle, and a single further draw has to bring it.
    for (int32_t draw = 0; draw < IntroMovieGump::FirstSubtitleFrame; ++draw) {
        DrawOnce();
    }
    ASSERT_EQ(GetMovieFrameNumber(), IntroMovieGump::FirstSubtitleFrame - 1);
    EXPECT_EQ(textBelowThePicture(), 0) << "no subtitle before its first frame";
    DrawOnce();
    ASSERT_EQ(GetMovieFrameNumber(), IntroMovieGump::FirstSubtitleFrame);
    EXPECT_GT(textBelowThePicture(), 20);
    DestroyStringTables();
    ResetUnicodeFonts();
}

} // namespace
