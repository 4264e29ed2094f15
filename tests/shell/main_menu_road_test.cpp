/*
 * Drives the login main menu from outside with injected pointer and key events, against a demo
 * server each test opens first. A test brings the program to the menu and waits until nothing but
 * the menu shows; clicks before that would go to whatever stands in front. The helpers that play
 * the introduction and run the credits wait for the menu again at their end, so they can follow
 * one another. Results are read from the login windows, the gump list or the pixels of the last
 * frame.
 */
#include "audio/movie_gump.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "platform/events.h"
#include "testkit/demo_server_thread.h"
#include "tests/shell/demo_road.h"
#include "ui/gump_list.h"
#include "ui/input_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr char Account[] = "demo";
constexpr char Password[] = "walnut-lantern55";

// Where the player points on the 640 x 480 main menu: the middle of the two fields, the side buttons
// of the introduction, the credits and quitting, a bare spot of the backdrop and the panel's frame.
constexpr Point AccountMiddle{433, 358};
constexpr Point PasswordMiddle{433, 398};
constexpr Point IntroButton{44, 316};
constexpr Point CreditsButton{44, 340};
constexpr Point QuitButton{595, 16};
constexpr Point Backdrop{200, 200};
constexpr Point PanelFrame{150, 300};
// The version line's text, "QX Version ...", from its start to well past its end.
constexpr Rect VersionLine{200, 419, 420, 433};

class MainMenuRoad : public shelltest::DemoRoad {
  protected:
    void MoveTo(Point point) {
        // The step after the move lets the program take in the new position before a button event
        // follows.
        driver->Inject({.kind = platform::EventKind::PointerMove, .x = point.x, .y = point.y});
        driver->RunSteps(1);
    }

    void PressEscape() {
        // Only queues the key and runs no step, which lets a caller put Escape behind other events
        // before any of them is handled.
        driver->Inject({.kind = platform::EventKind::KeyDown, .virtualKey = platform::vk::Escape});
    }

    // Goes through accountLogin unchecked, so it needs a menu that is already there; the tests
    // wait for MenuShows() first.
    MaskedInputControl* AccountField() const { return TheLoginWindows().accountLogin->AccountField(); }
    MaskedInputControl* PasswordField() const { return TheLoginWindows().accountLogin->PasswordField(); }

    bool MovieShows() const {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (dynamic_cast<MovieGump*>(gump) != nullptr) {
                return true;
            }
        }
        return false;
    }

    bool MenuShows() const {
        // The two windows are tested for existence before IsVisible() is called through one of
        // them. A movie anywhere in the top level of the list counts as covering the menu.
        return TheLoginWindows().mainMenu && TheLoginWindows().accountLogin &&
               TheLoginWindows().accountLogin->IsVisible() && !MovieShows();
    }

    // The introduction's button opens its movie in front; Escape ends it and the menu shows again.
    void PlayTheIntroduction() {
        Click(IntroButton.x, IntroButton.y);
        auto* movie = dynamic_cast<MovieGump*>(GumpList().front);
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_NE(movie, nullptr) << "the introduction's window is in front";
        EXPECT_EQ(movie->Name(), "intro.bik");
        Type("\x1b");
        ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    }

    // The credits run inside the click on their button until a key ends them.
    void ShowTheCredits() {
        MoveTo(CreditsButton);
        // Press and release are queued by hand with no step between. The click does not return
        // until a key comes, so Escape has to be waiting behind it before the steps below handle
        // the release.
        for (const platform::EventKind kind :
             {platform::EventKind::ButtonDown, platform::EventKind::ButtonUp}) {
            driver->Inject({.kind = kind,
                            .button = platform::MouseButton::Left,
                            .x = CreditsButton.x,
                            .y = CreditsButton.y});
        }
        PressEscape();
        driver->RunSteps(2);
        ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    }
};

TEST_F(MainMenuRoad, AClickOnTheAccountFieldTakesTheFocusWhateverWasClickedBefore) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    struct Case {
        const char* what;
        std::optional<Point> before;
    };
    const Case cases[] = {
        {"the first click of the run", std::nullopt},
        {"after a click on the backdrop", Backdrop},
        {"after a click on the panel's frame", PanelFrame},
        {"after a click on the password field", PasswordMiddle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case comes to the menu anew, so that focus and text start fresh: the exact match
        // with "demo" below would fail on letters left from the case before.
        StartOnMainMenu(server);
        ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
        if (c.before) {
            Click(c.before->x, c.before->y);
        }
        Click(AccountMiddle.x, AccountMiddle.y);
        EXPECT_TRUE(AccountField()->IsFocused());
        Type("demo");
        EXPECT_EQ(AccountField()->GetText(), "demo");
        EXPECT_EQ(PasswordField()->GetText(), "") << "no letter went to the password field";
    }
}

// Lightness of a frame pixel from 0 to 1, whichever layout the frame came in.
double Lightness(uint16_t pixel, platform::PixelLayout layout) {
    // Rgb565 gives green six bits, which moves red up to bit 11; otherwise each colour has five
    // bits and red starts at bit 10. For example 0x07E0 in Rgb565 is green 63 of 63 and nothing
    // else, a lightness of 0.59.
    const bool wideGreen = layout == platform::PixelLayout::Rgb565;
    const double red = (pixel >> (wideGreen ? 11 : 10) & 31) / 31.0;
    const double green = wideGreen ? (pixel >> 5 & 63) / 63.0 : (pixel >> 5 & 31) / 31.0;
    const double blue = (pixel & 31) / 31.0;
    return 0.3 * red + 0.59 * green + 0.11 * blue;
}

// The version line under the login panel reads on the panel: its letters stand well apart in
// lightness from the panel's colour around them.
TEST_F(MainMenuRoad, TheVersionLineStandsOutFromThePanel) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    StartOnMainMenu(server);
    ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    Picture("main_menu_version_line.png");
    const platform::HeadlessDisplay& display = driver->Display();
    ASSERT_GE(display.lastFrameSize.width, 640);
    ASSERT_GE(display.lastFrameSize.height, 480);
    std::map<uint16_t, int> counts;
    for (int32_t y = VersionLine.top; y < VersionLine.bottom; ++y) {
        for (int32_t x = VersionLine.left; x < VersionLine.right; ++x) {
            ++counts[display.lastFrame[static_cast<size_t>(y * display.lastFrameSize.width + x)]];
        }
    }
    // The commonest of the 220 x 14 = 3080 pixels is taken for the panel's colour, which holds
    // while the letters cover less than the bare panel does.
    const uint16_t panel = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                               return a.second < b.second;
                           })->first;
    double widest = 0;
    for (const auto& [pixel, count] : counts) {
        // How often a colour occurs plays no part here: one pixel far enough away is enough. With
        // a panel at 0.2, some pixel must reach 0.5.
        widest = std::max(widest, std::abs(Lightness(pixel, display.lastFrameLayout) -
                                           Lightness(panel, display.lastFrameLayout)));
    }
    EXPECT_GE(widest, 0.3) << "the version line's letters are hard to tell from the panel";
}

TEST_F(MainMenuRoad, TheIntroductionPlaysBeforeAndAfterTheCreditsAndTheMenuAnswersThroughout) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    StartOnMainMenu(server);
    ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    PlayTheIntroduction();
    ShowTheCredits();
    PlayTheIntroduction();
    Click(AccountMiddle.x, AccountMiddle.y);
    EXPECT_TRUE(AccountField()->IsFocused()) << "the menu answers a click";
    MoveTo(QuitButton);
    // Queued by hand like the credits click, so that the result of the steps that handle it can be
    // read: RunSteps returns false once the loop has ended.
    for (const platform::EventKind kind : {platform::EventKind::ButtonDown, platform::EventKind::ButtonUp}) {
        driver->Inject(
            {.kind = kind, .button = platform::MouseButton::Left, .x = QuitButton.x, .y = QuitButton.y});
    }
    EXPECT_FALSE(driver->RunSteps(2)) << "the quit button ends the program";
}

} // namespace
