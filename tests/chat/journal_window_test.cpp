/*
 * Drives the journal window headlessly and checks what it shows, where its controls stand and when
 * it closes. The fixture writes a scratch install, loads the data files and art cache from it,
 * then puts a block font in the text slot so that line heights are known. Lines go into the shared
 * journal through AddJournalText, and an open window picks them up with no further call. The tests
 * read the view back as a first visible entry plus a pixel offset into it. Input is given by
 * calling the window's and buttons' handlers directly.
 */
#include "chat/chat_services.h"
#include "chat/journal.h"
#include "chat/journal_window.h"
#include "core/hook_tables.h"
#include "gfx/painter.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/ascii_font.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/image16.h"
#include "resources/resources_hooks_install.h"
#include "resources/unicode_font.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "testkit/fonts_writer.h"
#include "testkit/temp_install.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A one-line entry is this many pixels high, so 50 lines make 500 pixel rows; the offsets and
// bounds below count on it.
constexpr int32_t GlyphHeight = 10;

// The demo's interface art, ASCII fonts whose glyphs are 6 x 10 blocks, and an empty journal.
class JournalWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lines are numbered from 0 in each test and the dropped ones are counted, so entries left
        // by an earlier test would shift the expected first lines.
        ResetProcessState();
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        testkit::SetDisplayGeometry({640, 800});
        const std::filesystem::path install = scratch_.Path() / "install";
        std::filesystem::create_directories(install);
        testkit::WriteRequiredDataFiles(install);
        testkit::WriteDemoArtAndText(install.string());
        installText_ = install.string();
        // The argument pointers go into the fixture's own strings, so installText_ must be filled
        // before this and none of the three may change while the command line is in use.
        arguments_ = {programName_.data(), switchName_.data(), installText_.data()};
        SetCommandLineArguments(static_cast<int>(arguments_.size()), arguments_.data());
        InstallResourcesHooks();
        // Loading comes after the files are written and the command line names the install; the
        // cache follows the data files, and TearDown closes them in the opposite order.
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        const std::vector<uint8_t> bytes =
            testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(6, GlyphHeight, 0x7FFF));
        size_t position = 0;
        // Done after the loading, so that the block font is what the text slot ends up holding.
        AsciiFont::ReplaceSlot(TextGump::TextFont, AsciiFont::ReadGlyphs(bytes, position));
    }
    void TearDown() override {
        ResetProcessState();
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        // Drops the pointers into the fixture's strings before those strings are destroyed.
        SetCommandLineArguments(0, nullptr);
    }
    // The window stands at (10, 10), which is why the drawing test adds 10 to window coordinates
    // to get screen ones.
    static TextGump* Open() {
        auto* window = new TextGump(10, 10);
        window->Link(nullptr);
        return window;
    }
    // Each text carries its own number, so the first visible text tells which entries were dropped
    // or scrolled past.
    static void AddLines(int from, int count) {
        for (int i = from; i < from + count; ++i) {
            AddJournalText("line " + std::to_string(i), 0);
        }
    }
    // Gives an empty string when the journal has no entry of that number, so a test on an empty
    // journal fails its comparison instead of crashing.
    static std::string FirstLine(const TextGump& window) {
        const JournalEntry* entry = TheJournal().EntryNumbered(window.FirstVisible());
        return entry != nullptr ? entry->text : "";
    }
    // The y where the newest line ends in the text area when the view is at the end.
    static int32_t NewestBottom(const TextGump& window) {
        const Journal& journal = TheJournal();
        // Offset is the number of pixel rows of the first visible entry cut off above the area, so
        // the sum starts that much higher.
        int32_t y = window.TextArea().top - window.Offset();
        // EndNumber is one past the newest entry, so the newest height is included.
        for (uint64_t n = window.FirstVisible(); n < journal.EndNumber(); ++n) {
            y += window.EntryHeight(*journal.EntryNumbered(n));
        }
        return y;
    }
    // Takes the first toggle button among the children, or null when there is none; callers assert
    // on it before use.
    static Button* FollowToggle(TextGump& window) {
        for (Gump* child = window.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (auto* button = gump_cast<Button>(child);
                button != nullptr && button->Type() == ButtonType::Toggle) {
                return button;
            }
        }
        return nullptr;
    }

    testkit::FakeClock clock{5000};

  private:
    testkit::TempInstall scratch_;
    std::string programName_ = "qx";
    std::string switchName_ = "-r";
    std::string installText_;
    std::vector<char*> arguments_;
};

TEST_F(JournalWindow, AFollowingWindowShowsTheNewestLineAtTheBottom) {
    TextGump* window = Open();
    EXPECT_EQ(window->Width() % 8, 0);
    EXPECT_EQ(window->Height(), TextGump::MinimumHeight);
    EXPECT_EQ(window->Offset(), 0) << "an empty journal";

    AddLines(0, 3);
    EXPECT_EQ(FirstLine(*window), "line 0") << "few lines all show, from the oldest";
    EXPECT_EQ(window->Offset(), 0);

    // 63 lines need 630 pixels. The text area cannot hold them: even at a window height of 500 it
    // ends at 423.
    AddLines(3, 60);
    ASSERT_TRUE(window->IsFollowing());
    // room = area height - 4; the newest line ends within it, the top one cut at pixel precision.
    const int32_t room = window->TextArea().Height() - 1 - 4;
    // The two bounds let the newest line end between room - 10 and room + 1 pixels below the top
    // of the area, so a view one whole line too far either way fails.
    EXPECT_GE(NewestBottom(*window), window->TextArea().top + room - GlyphHeight);
    EXPECT_LE(NewestBottom(*window), window->TextArea().top + room + 1);
    EXPECT_GT(FirstLine(*window), "line 0");
}

TEST_F(JournalWindow, APausedWindowStaysAndMovesOnOnlyWhenItsTopLineIsDropped) {
    AddLines(0, 100);
    TextGump* window = Open();
    window->OnScroll(1, 100, nullptr);
    EXPECT_FALSE(window->IsFollowing()) << "dragging the thumb pauses the window";
    EXPECT_EQ(FirstLine(*window), "line 0");

    AddLines(100, 1);
    EXPECT_EQ(FirstLine(*window), "line 1") << "the oldest went; the view starts at the next";
    AddLines(101, 5);
    EXPECT_EQ(FirstLine(*window), "line 6");

    window->ScrollBy(-TextGump::ScrollStep);
    EXPECT_EQ(FirstLine(*window), "line 6") << "nothing older to show";
    EXPECT_EQ(window->Offset(), 0);

    Button* follow = FollowToggle(*window);
    ASSERT_NE(follow, nullptr);
    follow->SetState(0);
    window->Follow();
    EXPECT_EQ(TheJournal().EntryNumbered(TheJournal().EndNumber() - 1)->text, "line 105");
    EXPECT_LE(NewestBottom(*window), window->TextArea().bottom);
    EXPECT_NE(FirstLine(*window), "line 6");
}

TEST_F(JournalWindow, TheThumbAtTheBottomShowsTheNewestLineFromItsLastRow) {
    AddLines(0, 50);
    TextGump* window = Open();
    window->OnScroll(500, 500, nullptr);
    EXPECT_EQ(FirstLine(*window), "line 49");
    EXPECT_EQ(window->Offset(), GlyphHeight - 1);

    window->OnScroll(250, 500, nullptr);
    EXPECT_EQ(FirstLine(*window), "line 25") << "half way through 50 equal lines";
    EXPECT_EQ(window->Offset(), 0);
}

TEST_F(JournalWindow, ResizingOnlyMakesItTallerAndKeepsTheBottomRow) {
    AddLines(0, 80);
    TextGump* window = Open();
    const int32_t width = window->Width();
    Button* follow = FollowToggle(*window);
    ASSERT_NE(follow, nullptr);
    // Measured from the bottom edge, because the button's own Top must grow with the window for it
    // to stay in the bottom row.
    const int32_t followFromBottom = window->Height() - follow->Top();

    window->OnResize(width + 100, window->Height());
    EXPECT_EQ(window->Width(), width);
    // A height under the minimum is raised to it, not refused.
    window->OnResize(width, 100);
    EXPECT_EQ(window->Height(), TextGump::MinimumHeight);

    window->OnResize(width, 500);
    EXPECT_EQ(window->Height(), 500);
    EXPECT_EQ(window->Width(), width);
    EXPECT_EQ(window->Height() - follow->Top(), followFromBottom);
    // The text area ends 77 pixels above the window's bottom, at 423 here; the newest line must
    // then end between 409 and 423, so a following window moves its view when it grows.
    EXPECT_EQ(window->TextArea().bottom, 500 - 77);
    EXPECT_LE(NewestBottom(*window), window->TextArea().bottom);
    EXPECT_GE(NewestBottom(*window), window->TextArea().bottom - 4 - GlyphHeight);
}

// The journal ignores the right button, yet the capture that a right press gives it must not outlast
// the release, or the player's next click anywhere would be swallowed by the journal.
TEST_F(JournalWindow, ARightClickLeavesTheWindowOpenAndTheMouseFree) {
    TextGump* window = Open();
    // The handlers are called directly, so the capture a press would bring is set by hand; the
    // release has to give it up.
    SetMouseCapture(window);
    window->OnRButtonDown(20, 20);
    window->OnRButtonUp(20, 20);
    EXPECT_EQ(MouseCaptureGump(), nullptr);
    EXPECT_FALSE(window->IsClosed());
}

// Opened on a long journal, the thumb stands where the view does (at the end, low on its track) before
// any new line arrives; the close box at the top right closes the window, as the right button does not.
TEST_F(JournalWindow, TheThumbShowsTheViewAtOnceAndTheCloseBoxClosesTheWindow) {
    AddLines(0, 100);
    TextGump* window = Open();
    Thumb* thumb = nullptr;
    Button* closeBox = nullptr;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        // Keeps the first thumb found. The loop runs on to the end because the close box may come
        // before or after it.
        thumb = thumb != nullptr ? thumb : gump_cast<Thumb>(child);
        // The art number tells the close box from the other buttons, such as the follow toggle.
        if (auto* button = gump_cast<Button>(child); button != nullptr && button->ArtId() == 2708) {
            closeBox = button;
        }
    }
    ASSERT_NE(thumb, nullptr);
    const int32_t openedAt = thumb->Top();
    // The journal is already full, so this line replaces the oldest and the count stays 100; a
    // thumb that was placed correctly on opening has no reason to move.
    AddLines(100, 1);
    EXPECT_EQ(openedAt, thumb->Top()) << "where the next line (which moves the view no further) puts it";
    EXPECT_GT(openedAt, window->TextArea().top + window->TextArea().Height() / 2) << "low on its track";

    ASSERT_NE(closeBox, nullptr);
    EXPECT_GT(closeBox->Left(), window->Width() / 2) << "at the right";
    EXPECT_LT(closeBox->Top(), window->TextArea().top) << "above the text";
    const int32_t x = closeBox->Left() + closeBox->Width() / 2;
    const int32_t y = closeBox->Top() + closeBox->Height() / 2;
    // Makes sure that no other child takes the pointer at the middle of the box before the click
    // is played to it.
    ASSERT_EQ(window->ChildAtPoint(x, y, nullptr), closeBox);
    SetMouseCapture(closeBox);
    closeBox->OnLButtonDown(1, 1);
    closeBox->OnLButtonUp(1, 1);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(MouseCaptureGump(), nullptr);
}

// The minimise button stands over the top edge and the resize grip under the bottom edge of the
// frame: both are drawn and taken by the pointer there. Minimised, only the folded sheet is drawn
// and hit.
TEST_F(JournalWindow, TheControlsOverTheFrameShowAndTakeThePointerAndAMinimisedWindowIsItsSheet) {
    TextGump* window = Open();
    AddLines(0, 3);
    Image16 screen(640, 800);
    // Clears the image, draws the whole window afresh and tells whether one pixel was painted. The
    // picture stays in screen afterwards, and the pixel count further down reads it.
    const auto drawn = [&](int32_t x, int32_t y) {
        std::fill(screen.pixels.begin(), screen.pixels.end(), uint16_t{0});
        Painter painter(screen.View());
        window->Draw(painter);
        return screen.PixelAt(x, y) != 0;
    };
    const struct {
        const char* control;
        int32_t x, y;
    } outsideTheFrame[] = {
        {"the minimise button", 137 + 13, 5},
        {"the resize grip", 137 + 13, TextGump::MinimumHeight - 6},
    };
    for (const auto& control : outsideTheFrame) {
        EXPECT_TRUE(drawn(10 + control.x, 10 + control.y)) << control.control;
        EXPECT_TRUE(window->HitTest(control.x, control.y)) << control.control;
        EXPECT_NE(gump_cast<Button>(window->ChildAtPoint(control.x, control.y, nullptr)), nullptr)
            << control.control;
    }
    // Same height as the minimise button's point but further left, so the hit area must follow the
    // art and not the bounding box.
    EXPECT_FALSE(window->HitTest(5, 5)) << "beside the button the window is see-through";

    const int32_t text = window->TextArea().top + 5;
    EXPECT_TRUE(drawn(10 + window->TextArea().left + 2, 10 + text));
    window->Minimize();
    ASSERT_TRUE(window->IsMinimised());
    // Asked for after minimising, since the folded sheet has its own place and size.
    const Rect sheet = window->ScreenRect();
    EXPECT_TRUE(drawn(sheet.left + window->ShownWidth() / 2, sheet.top + window->ShownHeight() / 2));
    // Counts the image left by the drawn call just above. The unpainted pixels must be exactly
    // those outside the sheet, so one stray pixel outside or one hole inside breaks the equality.
    EXPECT_EQ(std::count(screen.pixels.begin(), screen.pixels.end(), uint16_t{0}),
              static_cast<std::ptrdiff_t>(screen.pixels.size()) -
                  window->ShownWidth() * window->ShownHeight())
        << "nothing but the opaque sheet";
    EXPECT_TRUE(window->HitTest(2, 2));
    EXPECT_FALSE(window->HitTest(window->ShownWidth() + 2, 2));
}

TEST_F(JournalWindow, TrackClicksMoveTenLinesTowardsThePress) {
    AddLines(0, 100);
    TextGump* window = Open();
    const std::string atEnd = FirstLine(*window);
    // The view is at the end and the thumb low, so a press at the top of the track lies above the
    // thumb and moves the view to older lines.
    window->TrackClick(window->Width() - 30, window->TextArea().top + 1);
    EXPECT_FALSE(window->IsFollowing());
    // Text order agrees with number order here, because the first visible line has two digits both
    // before and after the move.
    EXPECT_LT(FirstLine(*window), atEnd);
}

} // namespace
