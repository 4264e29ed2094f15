/*
 * Drives the fighting style window through its buttons, thumbs and mouse handlers and checks the
 * bytes it sends. The three style bytes in the player session are the shared state: the window
 * sets its toggles and thumbs from them when it opens, so a test must change them before
 * OpenWindow. Later choices stay in the window until Apply or ApplyAndClose sends them as 0x72,
 * the war flag, the style and the two levels.
 */
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "windows/character/fighting_style_gump.h"
#include "world/player_services.h"
#include "world/player_session.h"

namespace {

class FightingStyle : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        AddPlain(FightingStyleGump::NormalArt, 290, 210, 0x0C63);
        AddPlain(FightingStyleGump::MinimisedArt, 40, 40, 0x0C64);
        AddPlain(2117, 10, 14, 0x0421);
        // Leaves out 2117, which has its own size above, and 2118, which gets no picture here.
        for (int32_t art = 2111; art <= 2130; ++art) {
            if (art != 2117 && art != 2118) {
                AddPlain(art, 20, 16, static_cast<uint16_t>(art));
            }
        }
        WriteArt();
        ThePlayerSession().FightingStyleBytes = {4, 0, 0};
        CreatePlayerMobile(0x10);
        SetPlayerWarFlag(false);
    }
    FightingStyleGump* OpenWindow() {
        auto* window = new FightingStyleGump(10, 10);
        window->Link(nullptr);
        return window;
    }
    // Calls the press and release handlers directly, so no hit test decides whether the control
    // gets them.
    static void Click(Gump* control) {
        control->OnLButtonDown(1, 1);
        control->OnLButtonUp(1, 1);
    }
    // The child button at a window point.
    static Gump* At(Gump* window, int32_t x, int32_t y) { return window->ChildAtPoint(x, y, nullptr); }
};

TEST_F(FightingStyle, AWarRequestBeforeAnyChoiceCarriesStyleFourAndLevelsZero) {
    SendFightingStyle(ThePlayerSession().FightingStyleBytes[0], ThePlayerSession().FightingStyleBytes[1],
                      ThePlayerSession().FightingStyleBytes[2]);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x72, 0, 4, 0, 0}));
    ClearSent();
    SetPlayerWarFlag(true);
    // The call stores its arguments in the session as well as sending them, so a window opened
    // afterwards would start from them.
    SendFightingStyle(1, 30, 100);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x72, 1, 1, 30, 100}));
    EXPECT_EQ(ThePlayerSession().FightingStyleBytes, (std::array<uint8_t, 3>{1, 30, 100}));
}

TEST_F(FightingStyle, TheTogglesAreExclusiveAndAPressedOneStaysPressed) {
    FightingStyleGump* window = OpenWindow();
    EXPECT_EQ(FightingStyleGump::Open(), window);
    EXPECT_EQ(window->PlainToggle()->State(), 1) << "style 4 is a plain style";
    EXPECT_FALSE(window->FirstLevel()->IsVisible());

    // A click on the pressed toggle must not flip it up, or neither style would be chosen.
    Click(window->PlainToggle());
    EXPECT_EQ(window->PlainToggle()->State(), 1);
    EXPECT_EQ(window->AdjustableToggle()->State(), 0);

    Click(window->AdjustableToggle());
    EXPECT_EQ(window->AdjustableToggle()->State(), 1);
    EXPECT_EQ(window->PlainToggle()->State(), 0);
    EXPECT_TRUE(window->FirstLevel()->IsVisible());
    EXPECT_TRUE(window->SecondLevel()->IsVisible());

    FightingStyleGump::SelectPlainStyle(window);
    EXPECT_EQ(window->PlainToggle()->State(), 1);
    EXPECT_EQ(window->AdjustableToggle()->State(), 0);
    EXPECT_FALSE(window->FirstLevel()->IsVisible());
    EXPECT_TRUE(Sent().empty()) << "the plain button sends nothing";
}

TEST_F(FightingStyle, ApplySendsTheChosenStyleAndTheThumbsLevels) {
    // Level 0 puts a thumb at TrackStart and level 100 at TrackEnd, so each thumb starts against
    // one end.
    ThePlayerSession().FightingStyleBytes = {1, 0, 100};
    FightingStyleGump* window = OpenWindow();
    EXPECT_EQ(window->AdjustableToggle()->State(), 1);
    EXPECT_EQ(window->FirstLevel()->Left(), FightingStyleGump::TrackStart);
    EXPECT_EQ(window->SecondLevel()->Left(), FightingStyleGump::TrackEnd);
    // Steps move a shown thumb one pixel and stop at the track's ends.
    FightingStyleGump::StepFirstUp(window);
    FightingStyleGump::StepFirstUp(window);
    // The second thumb is already at the end, so this step is lost and the next one down leaves it
    // at offset 104. The first thumb goes up, up and down, which leaves offset 1.
    FightingStyleGump::StepSecondUp(window);
    FightingStyleGump::StepSecondDown(window);
    FightingStyleGump::StepFirstDown(window);
    EXPECT_EQ(window->FirstLevel()->Left(), FightingStyleGump::TrackStart + 1);
    EXPECT_EQ(window->SecondLevel()->Left(), FightingStyleGump::TrackEnd - 1);
    FightingStyleGump::Apply(window);
    // One pixel of the 105-pixel track is less than a level: 100 / 105 and 10400 / 105.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x72, 0, 1, 0, 99}));
    EXPECT_EQ(FightingStyleGump::Open(), window) << "Apply keeps the window";

    ClearSent();
    FightingStyleGump::SelectPlainStyle(window);
    // The thumb is hidden now, so this step must not move it. At offset 2 it would send 200 / 105
    // = 1 instead of 0.
    FightingStyleGump::StepFirstUp(window);
    FightingStyleGump::ApplyAndClose(window);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x72, 0, 0, 0, 99}))
        << "the plain style sends 0, not the start value 4, and the hidden thumbs as they stand";
    EXPECT_EQ(FightingStyleGump::Open(), nullptr);
}

TEST_F(FightingStyle, TheThumbsEndsAreLevelsZeroAndOneHundred) {
    ThePlayerSession().FightingStyleBytes = {1, 100, 0};
    FightingStyleGump* window = OpenWindow();
    // The full offset gives 10500 / 105 = 100, so end levels survive the trip through pixels. The
    // first level may also be above the second.
    FightingStyleGump::Apply(window);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x72, 0, 1, 100, 0}));
}

TEST_F(FightingStyle, TheCloseButtonSendsNothingAndTheRightButtonClosesToo) {
    FightingStyleGump* window = OpenWindow();
    Gump* close = At(window, 30, 180);
    ASSERT_NE(close, nullptr);
    Click(close);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(FightingStyleGump::Open(), nullptr);

    FightingStyleGump* again = OpenWindow();
    again->OnRButtonUp(5, 5);
    EXPECT_TRUE(again->IsClosed());
    EXPECT_EQ(FightingStyleGump::Open(), nullptr);
}

TEST_F(FightingStyle, TheWindowFollowsADragOfMoreThanFourPixels) {
    FightingStyleGump* window = OpenWindow();
    // The capture is set by hand because the handlers are called directly, and the release below
    // needs one to give up.
    SetMouseCapture(window);
    window->OnLButtonDown(50, 50);
    // Points count from the window's own corner, so each drag adds its distance from the press
    // point to the window's present place: 10 + (53 - 50) = 13, then 13 + (60 - 50) = 23.
    window->OnMouseDrag(53, 50);
    EXPECT_EQ(window->Left(), 13);
    window->OnMouseDrag(60, 50);
    EXPECT_EQ(window->Left(), 23);
    window->OnLButtonUp(60, 50);
    EXPECT_EQ(MouseCaptureGump(), nullptr) << "the release gives the pointer back";
    window->OnMouseDrag(80, 50);
    EXPECT_EQ(window->Left(), 23) << "a released window stays";
}

} // namespace
