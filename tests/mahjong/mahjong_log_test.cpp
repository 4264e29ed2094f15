#include "chat/chat_services.h"
#include "chat/journal.h"
#include "gfx/painter.h"
#include "mahjong/mahjong_text_gump.h"
#include "resources/ascii_font.h"
#include "testkit/fonts_writer.h"
#include "tests/mahjong/mahjong_window_fixture.h"
#include "ui/button.h"
#include "ui/thumb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mahjongtest;

constexpr int32_t LineHeight = 10;
// The thumb art is 20 pixels high: its track runs from y 15 to 330 - 20 - 20.
constexpr int32_t ThumbTop = MahjongTextGump::TrackTop;
constexpr int32_t ThumbBottom = MahjongTextGump::LogHeight - 20 - 20;
// A point in the track column, left of the thumb.
constexpr int32_t TrackX = MahjongTextGump::LogWidth - 40;

// Journal lines one glyph row (10 pixels) high each, so a view is a line number and a pixel offset.
class MahjongLog : public MahjongWindowFixture {
  protected:
    void SetUp() override {
        MahjongWindowFixture::SetUp();
        const std::vector<uint8_t> bytes =
            testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(6, LineHeight, 0x7FFF));
        size_t position = 0;
        AsciiFont::ReplaceSlot(MahjongTextGump::TextFont, AsciiFont::ReadGlyphs(bytes, position));
    }
    static void AddLines(int from, int count) {
        for (int i = from; i < from + count; ++i) {
            AddJournalText("line " + std::to_string(i), 0);
        }
    }
    static std::string TopLine(const MahjongTextGump& log) {
        const JournalEntry* entry = TheJournal().EntryNumbered(log.FirstVisible());
        return entry != nullptr ? entry->text : "";
    }
    static Button& Lock(MahjongTextGump& log) {
        for (Gump* child = log.FirstChild(); child != nullptr; child = child->NextSibling()) {
            if (auto* button = gump_cast<Button>(child); button != nullptr) {
                return *button;
            }
        }
        throw std::runtime_error("the log has no scroll lock");
    }
    // Holds the button on the log at (x, y) for this many idle passes.
    static void Hold(MahjongTextGump& log, int32_t x, int32_t y, int passes) {
        log.OnLButtonDown(x, y);
        for (int i = 0; i < passes; ++i) {
            log.OnIdle();
        }
    }
};

// The thumb stands where the view's top lies in the whole journal: at the top while everything fits
// (29 lines of 10 pixels in 296 pixels of room), then down its 276-pixel track in proportion.
TEST_F(MahjongLog, TheThumbStandsForTheViewsPlaceInTheJournal) {
    struct Case {
        int lines;
        const char* topLine;
        int32_t offset;
        int32_t thumbTop;
    };
    const std::vector<Case> cases{
        {0, "", 0, ThumbTop},
        {1, "line 0", 0, ThumbTop},
        {29, "line 0", 0, ThumbTop},
        // 30 lines: the oldest shows its last 7 rows; 3 of 299 pixels are above.
        {30, "line 0", 3, ThumbTop + 276 * 3 / 299},
        {50, "line 20", 3, ThumbTop + 276 * 203 / 499},
        {100, "line 70", 3, ThumbTop + 276 * 703 / 999},
        // The journal keeps 100; the view and the thumb stay at the newest.
        {130, "line 100", 3, ThumbTop + 276 * 703 / 999},
    };
    for (const Case& c : cases) {
        InitJournal();
        MahjongBoardGump& window = OpenTable(1);
        MahjongTextGump& log = *window.Log();
        AddLines(0, c.lines);
        EXPECT_EQ(TopLine(log), c.topLine) << c.lines << " lines";
        EXPECT_EQ(log.Offset(), c.offset) << c.lines << " lines";
        EXPECT_EQ(log.ScrollThumb()->Top(), c.thumbTop) << c.lines << " lines";
        EXPECT_FALSE(log.IsLocked());
        CloseMahjongWindow();
        FlushClosedGumps();
    }
}

TEST_F(MahjongLog, DraggingTheThumbMovesTheViewAndLocksIt) {
    AddLines(0, 100);
    MahjongBoardGump& window = OpenTable(1);
    MahjongTextGump& log = *window.Log();
    Thumb& thumb = *log.ScrollThumb();
    ASSERT_EQ(thumb.Top(), ThumbTop + 276 * 703 / 999);

    thumb.OnLButtonDown(5, 5);
    thumb.OnMouseDrag(5, 5 - 400);
    EXPECT_EQ(thumb.Top(), ThumbTop) << "the thumb stays on its track";
    EXPECT_EQ(TopLine(log), "line 0");
    EXPECT_EQ(log.Offset(), 0);
    EXPECT_TRUE(log.IsLocked()) << "moving the thumb sets the scroll lock";

    // Half way down the 275 positions: 137 x 1000 / 275 = 498 pixels into the journal.
    thumb.OnMouseDrag(5, 5 + 137);
    EXPECT_EQ(thumb.Top(), ThumbTop + 137);
    EXPECT_EQ(TopLine(log), "line 49");
    EXPECT_EQ(log.Offset(), 8);

    thumb.OnMouseDrag(5, 5 + 400);
    EXPECT_EQ(thumb.Top(), ThumbBottom);
    EXPECT_EQ(TopLine(log), "line 99") << "the bottom shows the newest line from its last row";
    EXPECT_EQ(log.Offset(), LineHeight - 1);
    thumb.OnLButtonUp(5, 5);

    thumb.OnLButtonDown(5, 5);
    thumb.OnMouseDrag(5, 5 - 400);
    thumb.OnLButtonUp(5, 5);
    AddLines(100, 3);
    EXPECT_EQ(TopLine(log), "line 3") << "a locked view stays where it is as lines come and go";
    EXPECT_EQ(log.Offset(), 0);

    Lock(log).SetState(0);
    log.Follow();
    EXPECT_EQ(TopLine(log), "line 73") << "released, the lock jumps to the newest line";
    EXPECT_EQ(thumb.Top(), ThumbTop + 276 * 703 / 999);
}

TEST_F(MahjongLog, AHeldPressOnTheTrackPagesTenLinesEverySecondIdlePassUpToThePress) {
    AddLines(0, 100);
    MahjongBoardGump& window = OpenTable(1);
    MahjongTextGump& log = *window.Log();
    Thumb& thumb = *log.ScrollThumb();
    ASSERT_EQ(TopLine(log), "line 70");

    Hold(log, TrackX, 30, 1);
    EXPECT_EQ(TopLine(log), "line 60") << "above the thumb: ten lines back";
    EXPECT_EQ(log.Offset(), 3);
    EXPECT_TRUE(log.IsLocked()) << "paging sets the scroll lock";
    log.OnIdle();
    EXPECT_EQ(TopLine(log), "line 60") << "every second pass only";
    log.OnIdle();
    EXPECT_EQ(TopLine(log), "line 50");
    for (int i = 0; i < 40; ++i) {
        log.OnIdle();
    }
    // Paging would put the thumb at the top, above the press: it stops at the press (30 - 8) and
    // the view follows it, 7 x 1000 / 275 = 25 pixels down the journal.
    EXPECT_EQ(thumb.Top(), 22);
    EXPECT_EQ(TopLine(log), "line 2");
    EXPECT_EQ(log.Offset(), 5);
    log.OnLButtonUp(TrackX, 30);
    log.OnIdle();
    EXPECT_EQ(TopLine(log), "line 2") << "nothing pages once the button is up";

    Hold(log, TrackX, MahjongTextGump::LogHeight - 16, 40);
    EXPECT_EQ(TopLine(log), "line 99") << "below the thumb paging stops at the newest line's last row";
    EXPECT_EQ(log.Offset(), LineHeight - 1);
    EXPECT_EQ(thumb.Top(), ThumbBottom);
    log.OnLButtonUp(TrackX, MahjongTextGump::LogHeight - 16);

    // A press on the text beside the track pages nothing.
    Lock(log).SetState(0);
    log.Follow();
    Hold(log, 100, 30, 5);
    EXPECT_EQ(TopLine(log), "line 70");
    EXPECT_FALSE(log.IsLocked());
    log.OnLButtonUp(100, 30);
}

TEST_F(MahjongLog, DraggingTheLogPastFourPixelsMovesTheTable) {
    AddLines(0, 100);
    MahjongBoardGump& window = OpenTable(1);
    MahjongTextGump& log = *window.Log();
    const int32_t left = window.Left(), top = window.Top();

    log.OnLButtonDown(TrackX, 30);
    log.OnMouseDrag(TrackX + 4, 34);
    EXPECT_FALSE(log.IsDragging()) << "four pixels are still a click";
    EXPECT_EQ(window.Left(), left);
    log.OnMouseDrag(TrackX + 5, 30);
    EXPECT_TRUE(log.IsDragging());
    EXPECT_EQ(window.Left(), left + 5);
    EXPECT_EQ(window.Top(), top);
    // The log moved with the table, so the pointer is back over the press point at (TrackX, 30).
    log.OnMouseDrag(TrackX + 2, 32);
    EXPECT_EQ(window.Left(), left + 7) << "once dragging, every move carries the table";
    EXPECT_EQ(window.Top(), top + 2);
    log.OnIdle();
    log.OnIdle();
    EXPECT_EQ(TopLine(log), "line 70") << "a drag that began on the track pages nothing";
    log.OnLButtonUp(TrackX, 30);
    EXPECT_FALSE(log.IsDragging());
    log.OnMouseDrag(TrackX + 20, 30);
    EXPECT_EQ(window.Left(), left + 7) << "released, the pointer moves nothing";
}

// The log drawn: the thumb on its track at the view's place, the text from the view's top line.
TEST_F(MahjongLog, ThePictureOfTheLogShowsTheThumbWhereTheViewIs) {
    AddLines(0, 100);
    MahjongBoardGump& window = OpenTable(1);
    MahjongTextGump& log = *window.Log();
    log.ScrollThumb()->OnLButtonDown(5, 5);
    log.ScrollThumb()->OnMouseDrag(5, 5 - 400);
    log.ScrollThumb()->OnLButtonUp(5, 5);
    std::vector<uint16_t> screen(800 * 750, 0);
    Painter painter(Bitmap16View{screen.data(), 800, 750, 800, PixelLayout::Rgb555});
    window.Draw(painter);
    const auto at = [&screen, &log](int32_t x, int32_t y) {
        const Rect place = log.ScreenRect();
        return static_cast<uint16_t>(
            screen[static_cast<size_t>(y + place.top) * 800 + static_cast<size_t>(x + place.left)] & 0x7FFF);
    };
    EXPECT_EQ(at(MahjongTextGump::ThumbX + 5, ThumbTop + 5), 0x2222) << "the thumb at the top";
    EXPECT_NE(at(MahjongTextGump::ThumbX + 5, ThumbTop + 276 * 703 / 999 + 5), 0x2222);
    // The oldest line's first glyph fills the first row of the text area.
    EXPECT_EQ(at(15, 15), 0x7FFF);
    EXPECT_EQ(at(15, 15 + LineHeight * 29), 0x7FFF) << "line 29 is the last that fits";
}

// A long line wraps before the thumb's track, so no word runs under the scroll bar; the sheet behind
// the lines repeats down the log at its own width, and beside it the cloth stays in sight.
TEST_F(MahjongLog, LinesWrapBeforeTheTrackAndTheClothShowsBesideTheSheet) {
    constexpr int32_t SheetWidth = 280;
    constexpr uint16_t SheetColour = 0x1234;
    AddArt(MahjongTextGump::BackgroundArt, SheetWidth, 40, Solid(SheetWidth, 40, SheetColour));
    WriteArt();
    std::string words;
    for (int i = 0; i < 30; ++i) {
        words += "word ";
    }
    AddJournalText(words, 0);
    MahjongBoardGump& window = OpenTable(1);
    MahjongTextGump& log = *window.Log();
    std::vector<uint16_t> screen(800 * 750, 0);
    Painter painter(Bitmap16View{screen.data(), 800, 750, 800, PixelLayout::Rgb555});
    window.Draw(painter);
    const Rect place = log.ScreenRect();
    const auto at = [&screen, &place](int32_t x, int32_t y) {
        return static_cast<uint16_t>(
            screen[static_cast<size_t>(y + place.top) * 800 + static_cast<size_t>(x + place.left)] & 0x7FFF);
    };
    const int32_t trackLeft = MahjongTextGump::LogWidth - 48;
    int32_t rightmostInk = -1, inkRows = 0;
    for (int32_t y = 0; y < MahjongTextGump::LogHeight; ++y) {
        bool inked = false;
        for (int32_t x = 0; x < MahjongTextGump::LogWidth; ++x) {
            if (at(x, y) == 0x7FFF) {
                rightmostInk = std::max(rightmostInk, x);
                inked = true;
            }
        }
        inkRows += inked ? 1 : 0;
    }
    EXPECT_LT(rightmostInk, trackLeft) << "the line ends before the track";
    EXPECT_GE(rightmostInk, trackLeft - 40) << "and fills the width left of it";
    EXPECT_GE(inkRows, 2 * LineHeight) << "the rest of the line wraps below";
    EXPECT_EQ(at(SheetWidth - 1, 200), SheetColour) << "the sheet repeats down the log";
    EXPECT_EQ(at(SheetWidth + 5, 200), ClothColour) << "beside the sheet the cloth shows";
    EXPECT_EQ(window.ChildAtPoint(170 + SheetWidth + 5, 170 + 200, nullptr), &window)
        << "a press beside the sheet reaches the table";
    EXPECT_EQ(window.ChildAtPoint(170 + 100, 170 + 200, nullptr), &log) << "one on the sheet the log";
}

} // namespace
