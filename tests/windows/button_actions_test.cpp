/*
 * Exercises button behaviour through direct press, idle and release calls. The fixture installs
 * the window hooks and a player first, then tests check the repeat step, the counter a held button
 * keeps on its parent window, and the single help window behind the menu bar's button.
 */
#include "tests/windows/book_window_fixture.h"

#include "ui/button.h"
#include "windows/containers/shop_gump.h"
#include "windows/desktop/menu_bar_gump.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/help/context_help_gump.h"
#include "windows/help/help_pages.h"
#include "world/player_services.h"

#include <vector>

namespace {

class ButtonActions : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        InstallWindowsHooks();
        CreatePlayerMobile(0x1001);
    }
    static void Click(Gump* control) {
        control->OnLButtonDown(1, 1);
        control->OnLButtonUp(1, 1);
    }
};

TEST_F(ButtonActions, TheShopAndBillStepGrowsWithRepeatedPresses) {
    struct Case {
        int32_t presses, step;
    };
    // The values sit on both sides of each change of step: 9 still gives 1 while 10 gives 2, and
    // 49 gives 5 while 50 gives 10.
    for (const Case& c : {Case{1, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 5}, {49, 5}, {50, 10}, {100, 10}}) {
        EXPECT_EQ(RepeatStep(c.presses), c.step) << c.presses;
    }
}

TEST_F(ButtonActions, TheRepeatCounterStartsAtZeroAndResetsOnRelease) {
    auto* window = new Gump(10, 10, nullptr, 1, 100, 100);
    window->Link(nullptr);
    EXPECT_EQ(window->buttonMarker, 0);
    auto* plus = new Button(
        5, 5, ButtonType::AutoRepeat, 0,
        [](Gump* parent) { parent->buttonMarker = std::min(parent->buttonMarker + 1, 100); }, 2084, 2084, 0);
    plus->Link(window);
    plus->OnLButtonDown(1, 1);
    EXPECT_EQ(window->buttonMarker, 1) << "the press itself counts";
    // The button stays pressed here, so idle calls alone must raise the counter; the callback's
    // std::min holds it at 100.
    for (int i = 0; i < 200; ++i) {
        plus->OnIdle();
    }
    EXPECT_GT(window->buttonMarker, 1);
    EXPECT_LE(window->buttonMarker, 100);
    plus->OnLButtonUp(1, 1);
    EXPECT_EQ(window->buttonMarker, 0) << "released: the next press starts from a step of 1";
}

TEST_F(ButtonActions, TheMenuBarsHelpButtonOpensOneHelpWindowAtTheCurrentPage) {
    auto* bar = new MenuBarGump();
    bar->Link(nullptr);
    TextButton* help = MenuBarGump::HelpButton();
    ASSERT_NE(help, nullptr);
    Help::NavigateTo(IndexPage, 0, {});
    OpenHelpTopic(7, false);
    EXPECT_TRUE(Help::IsHelpWaiting());

    Click(help);
    ContextHelpGump* window = ContextHelpGump::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Help::IsHelpWaiting());
    EXPECT_EQ(window->PageText(), Help::RenderCurrentPage());

    // Pushes the window off screen and puts the bar in front, so the second click has both a
    // position and an order to correct.
    window->MoveTo(2000, 2000, false);
    bar->BringToFront(false);
    Click(help);
    EXPECT_EQ(ContextHelpGump::Current(), window) << "the open window is kept";
    EXPECT_EQ(GumpList().front, window) << "and raised";
    EXPECT_LE(window->Left(), 640 - 1) << "and moved back on screen";
}

} // namespace
