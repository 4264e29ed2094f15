/*
 * Drives the tip and notice windows the way the server and the player do and checks what follows.
 * Each test opens a window from generated lines through OpenTipsWindow, takes the front of the
 * window list as the one just opened, and then calls its mouse, scroll, idle or close handlers.
 * Results are read back from the window, the show-tips preference, the report text, the bytes sent
 * or the pixels drawn. The preference is shared by the whole process, so it is set to true before
 * and after each test.
 */
#include "tests/windows/book_window_fixture.h"

#include "core/report.h"
#include "gfx/painter.h"
#include "settings/preferences.h"
#include "ui/thumb.h"
#include "ui/toggle_control.h"
#include "windows/help/tips_gump.h"
#include "windows/server/server_requested_windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Tips : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        // The frame is 290 pixels wide, the width from which the test of a tip's size gets its
        // 296. Pictures have to be added before WriteArt puts them into the install.
        AddPlain(2080, 290, 60, 0x0C63);
        for (int32_t art :
             {2084, 2085, 2091, 2093, 2094, 2095, 2506, 2507, 2508, 2509, 2510, 2511, 2514, 2515, 31}) {
            // Each small picture is filled with its own art number as its colour, so a pixel read
            // back from a drawing names the picture that covers it.
            AddPlain(art, 12, 12, static_cast<uint16_t>(art));
        }
        WriteArt();
        ThePreferenceState().showTips = true;
    }
    void TearDown() override {
        ThePreferenceState().showTips = true;
        BookWindowFixture::TearDown();
    }
    static std::vector<std::string> Lines(int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            lines.push_back("Line " + std::to_string(i));
        }
        return lines;
    }
    // The front of the list stands for the new window. Once the limit on open windows is reached,
    // it can be one opened earlier.
    static TipsGump* Open(int count, bool tip) {
        const std::vector<std::string> lines = Lines(count);
        OpenTipsWindow(200, 100, lines, tip, false);
        return gump_cast<TipsGump>(GumpList().front);
    }
};

TEST_F(Tips, AServerSendingTipsWithoutEndOpensAFewAndReportsTheRest) {
    const auto openTips = [] {
        std::vector<Gump*> tips;
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            // A closed window may stay in the list until it is flushed, so it must not count as
            // open.
            if (gump_cast<TipsGump>(gump) != nullptr && !gump->IsClosed()) {
                tips.push_back(gump);
            }
        }
        return tips;
    };
    // Emptied so that the search below can match only what this test's openings report.
    TheReportState().text[0] = '\0';
    for (int i = 0; i < 100; ++i) {
        Open(3, i % 2 == 0);
    }
    EXPECT_EQ(openTips().size(), TipsGump::MaxOpenWindows);
    EXPECT_NE(std::string(TheReportState().text).find("tip and notice windows"), std::string::npos);
    // Once one closes, the next one opens.
    openTips().back()->Close();
    FlushClosedGumps();
    Open(3, false);
    EXPECT_EQ(openTips().size(), TipsGump::MaxOpenWindows);
}

TEST_F(Tips, ANoticeOpensAtItsCornerWithoutTipControls) {
    // A notice ignores the position it is given: Open asks for 200, 100 and the window stands at
    // 20, 20. The tip below uses the same arguments and keeps them.
    TipsGump* notice = Open(3, false);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Left(), 20);
    EXPECT_EQ(notice->Top(), 20);
    EXPECT_EQ(notice->LeftArrow(), nullptr);
    EXPECT_EQ(notice->DontShowBox(), nullptr);
    EXPECT_STREQ(notice->GetName(), "tips gump");
    TipsGump* tip = Open(3, true);
    EXPECT_EQ(tip->Left(), 200);
    EXPECT_EQ(tip->Top(), 100);
    // 290 / 8 is 36.25, so the width becomes 37 * 8 = 296.
    EXPECT_EQ(tip->Width(), 296) << "the frame's width rounded up to a multiple of 8";
    ASSERT_NE(tip->RightArrow(), nullptr);
    EXPECT_FALSE(tip->DontShowBox()->IsChecked());
}

TEST_F(Tips, TheThumbPicksTheFirstLine) {
    TipsGump* tip = Open(50, true);
    struct Case {
        int32_t position, range, first;
    };
    for (const Case& c :
         {Case{0, 100, 0}, {1, 100, 0}, {100, 100, 49}, {50, 100, 25}, {7, 0, 0}, {120, 100, 49}}) {
        tip->OnScroll(c.position, c.range, nullptr);
        EXPECT_EQ(tip->FirstLine(), c.first) << c.position << " of " << c.range;
    }
    // An empty list has no last index, so limiting the line to count - 1 alone would give -1 here.
    TipsGump* empty = Open(0, false);
    empty->OnScroll(100, 100, nullptr);
    EXPECT_EQ(empty->FirstLine(), 0) << "no lines: never before the first";
}

TEST_F(Tips, AHeldPressBelowTheThumbPagesEverySecondIdleCall) {
    TipsGump* tip = Open(25, true);
    // The point lies in the scroll column, one pixel above the bottom of the text area, which is
    // below the thumb while the first line is 0.
    const int32_t x = tip->Width() - 30;
    const int32_t y = tip->TextArea().bottom - 1;
    tip->OnLButtonDown(x, y);
    std::vector<int32_t> firsts;
    for (int i = 0; i < 10; ++i) {
        tip->OnIdle();
        firsts.push_back(tip->FirstLine());
    }
    EXPECT_EQ(firsts[0], 10) << "ten lines a step";
    EXPECT_EQ(firsts[1], firsts[0]) << "every second call";
    EXPECT_TRUE(std::is_sorted(firsts.begin(), firsts.end()));
    EXPECT_LE(firsts.back(), 24);
    // Calls at even indexes may page and odd ones repeat. Index 9 is compared with index 7, so the
    // paging call at index 8 lies between them and must have moved nothing.
    EXPECT_EQ(firsts.back(), firsts[firsts.size() - 3]) << "it stops where the thumb meets the pointer";
    tip->OnLButtonUp(x, y);
}

TEST_F(Tips, ClosingATipStoresTheBox) {
    // The checked pass comes first and leaves the preference off, so the unchecked pass has to
    // turn it on again.
    for (const bool checked : {true, false}) {
        TipsGump* tip = Open(2, true);
        tip->DontShowBox()->SetChecked(checked);
        tip->Close();
        EXPECT_EQ(ThePreferenceState().showTips, !checked);
    }
    ThePreferenceState().showTips = false;
    TipsGump* tip = Open(2, true);
    EXPECT_TRUE(tip->DontShowBox()->IsChecked()) << "checked while tips are off";
    // The box is still checked when the right click closes the tip, so the preference has to stay
    // off.
    tip->OnRButtonUp(5, 5);
    EXPECT_TRUE(tip->IsClosed()) << "a right click closes the tip";
    EXPECT_FALSE(ThePreferenceState().showTips);
}

// Each arrow asks the server for the tip beside the last one received and closes this one, whose
// answer opens in its place.
TEST_F(Tips, TheArrowsAskForTheNextAndThePreviousTip) {
    // The two bytes differ, so the request also proves that the high byte goes first. The last
    // byte is 1 for the next tip and 0 for the previous one.
    ThePreferenceState().lastTip = 0x0203;
    struct Case {
        const char* what;
        bool right;
        std::vector<uint8_t> request;
    };
    const Case cases[] = {
        {"the right arrow asks for the next tip", true, {0xA7, 0x02, 0x03, 1}},
        {"the left arrow asks for the previous tip", false, {0xA7, 0x02, 0x03, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ClearSent();
        TipsGump* tip = Open(2, true);
        Gump* arrow = test.right ? tip->RightArrow() : tip->LeftArrow();
        // The arrow acts on a press followed by a release, both inside it.
        arrow->OnLButtonDown(1, 1);
        arrow->OnLButtonUp(1, 1);
        EXPECT_EQ(Sent(), test.request);
        EXPECT_TRUE(tip->IsClosed());
    }
}

} // namespace

// The window draws its picture and then its controls: a player closes a tip with its arrows, so they
// must show, and so must the box and the scroll arrows.
TEST_F(Tips, DrawingATipShowsItsArrowsBoxAndScrollArrows) {
    TipsGump* tip = Open(3, true);
    ASSERT_NE(tip, nullptr);
    Image16 screen(static_cast<uint16_t>(tip->Width()), static_cast<uint16_t>(TipsGump::Height));
    // The painter's origin is the tip's own corner, so the window drawn at 200, 100 lands at 0, 0
    // of an image of its size, and the control positions below are relative to the window.
    Painter painter(screen.View(), Point{tip->Left(), tip->Top()});
    tip->Draw(painter);
    const int32_t below = TipsGump::Height - 12;
    struct Control {
        int32_t x, y, art;
    };
    for (const Control& control :
         {Control{251, below - 24, 2509}, Control{35, below - 24, 2508}, Control{96, below - 27, 2510},
          Control{249, 56, 2084}, Control{249, below - 52, 2085}}) {
        // Six pixels in from the corner is the middle of a 12 by 12 picture, whose colour is its
        // art number.
        EXPECT_EQ(screen.PixelAt(control.x + 6, control.y + 6), control.art) << "art " << control.art;
    }
}
