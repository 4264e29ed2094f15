#include "audio/movie_gump.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "platform/events.h"
#include "platform/sockets.h"
#include "resources/cliloc.h"
#include "testkit/demo_server_thread.h"
#include "tests/shell/demo_road.h"
#include "ui/gump_list.h"
#include "ui/input_control.h"
#include "ui/tooltips.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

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
// Where a message box keeps its text: the large box of the login flow, the small one otherwise.
constexpr Rect LargeBoxText{44, 44, 44 + 268, 168};
constexpr Rect SmallBoxText{44, 44, 44 + 115, 77};

class MainMenuRoad : public shelltest::DemoRoad {
  protected:
    void MoveTo(Point point) {
        driver->Inject({.kind = platform::EventKind::PointerMove, .x = point.x, .y = point.y});
        driver->RunSteps(1);
    }

    void PressEscape() {
        driver->Inject({.kind = platform::EventKind::KeyDown, .virtualKey = platform::vk::Escape});
    }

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
        return TheLoginWindows().mainMenu && TheLoginWindows().accountLogin &&
               TheLoginWindows().accountLogin->IsVisible() && !MovieShows();
    }

    // The introduction's button opens its movie in front; Escape ends it and the menu shows again.
    void PlayTheIntroduction() {
        Click(IntroButton.x, IntroButton.y);
        auto* movie = dynamic_cast<MovieGump*>(GumpList().front);
        ASSERT_NE(movie, nullptr) << "the introduction's window is in front";
        EXPECT_EQ(movie->Name(), "intro.bik");
        Type("\x1b");
        ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    }

    // The credits run inside the click on their button until a key ends them.
    void ShowTheCredits() {
        MoveTo(CreditsButton);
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

// The box's text drawn whole: ink inside its text area and none on the area's last rows, where a
// text too long for the box would be cut.
void ExpectTheTextFits(const WaitingGump& box) {
    const Rect area = box.IsBlocking() ? LargeBoxText : SmallBoxText;
    const Image16* shown = box.LayerPicture(0);
    const Image16* background = box.LayerPicture(1);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(background, nullptr);
    ASSERT_GE(box.Width(), area.right);
    ASSERT_GE(box.Height(), area.bottom);
    int32_t lowestInk = -1;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            if (shown->PixelAt(x, y) != background->PixelAt(x, y)) {
                lowestInk = y;
            }
        }
    }
    EXPECT_GE(lowestInk, area.top) << "the message is drawn: " << box.MessageText();
    EXPECT_LT(lowestInk, area.bottom - 4) << "the message ends inside its box: " << box.MessageText();
}

std::string Localised(int32_t id) {
    WideString text;
    GetCliloc(text, id, 1);
    std::string narrow;
    for (const char16_t* unit = text.c_str(); unit != nullptr && *unit != 0; ++unit) {
        narrow.push_back(static_cast<char>(*unit));
    }
    return narrow;
}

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

TEST_F(MainMenuRoad, TheAccountFieldsTooltipLeavesTheFieldClearAndAPressStillFocusesIt) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    StartOnMainMenu(server);
    ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    MoveTo(AccountMiddle);
    // The pointer rests past the tooltip's delay.
    ASSERT_TRUE(driver->RunSteps(40));
    ASSERT_EQ(TooltipOwner().gump.Get(), AccountField());
    ShowTooltipIfDue();
    Gump* tooltip = TheWindowList().TheTooltipGump.Get();
    ASSERT_NE(tooltip, nullptr);
    const Rect shown = tooltip->ScreenRect();
    EXPECT_TRUE(Intersect(shown, AccountField()->ScreenRect()).IsEmpty()) << "the typed text shows";
    EXPECT_FALSE(shown.Contains(AccountMiddle)) << "the click lands on the field";
    tooltip->Close();
    Click(AccountMiddle.x, AccountMiddle.y);
    EXPECT_TRUE(AccountField()->IsFocused());
    Type("demo");
    EXPECT_EQ(AccountField()->GetText(), "demo");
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
    for (const platform::EventKind kind : {platform::EventKind::ButtonDown, platform::EventKind::ButtonUp}) {
        driver->Inject(
            {.kind = kind, .button = platform::MouseButton::Left, .x = QuitButton.x, .y = QuitButton.y});
    }
    EXPECT_FALSE(driver->RunSteps(2)) << "the quit button ends the program";
}

// Each failure a player can meet on the way in shows its own message, whole, and the player tries
// again and gets in.
TEST_F(MainMenuRoad, EveryLoginFailureShowsItsMessageWholeAndThePlayerTriesAgain) {
    auto server =
        std::make_unique<testkit::DemoServerThread>(Account, Password, std::vector<std::string>{"Hero"});
    ASSERT_TRUE(server->Opened());
    const auto box = [] { return gump_cast<WaitingGump>(TheLoginWindows().messageBox.Get()); };

    // A wrong password.
    StartOnMainMenu(*server);
    ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    Click(AccountMiddle.x, AccountMiddle.y);
    Type(Account);
    Click(PasswordMiddle.x, PasswordMiddle.y);
    Type("wrong");
    Type("\r");
    ASSERT_TRUE(RunUntil([&] { return box() != nullptr && box()->MessageText() == Localised(3000033); }));
    ExpectTheTextFits(*box());
    Type("\r");
    ASSERT_TRUE(RunUntil([&] { return box() == nullptr && MenuShows(); }));
    ASSERT_TRUE(PassLoginPanel(Account, Password)) << "the right password gets in";

    // The connection lost on the server list.
    server.reset();
    ASSERT_TRUE(RunUntil([&] { return box() != nullptr && box()->MessageText() == "Connection lost"; }));
    ExpectTheTextFits(*box());
    Type("\r");
    ASSERT_TRUE(RunUntil([&] { return box() == nullptr; }));
    ReleaseConnections();

    // No login server listening.
    uint16_t closedPort = 0;
    platform::CloseSocket(platform::OpenListeningSocket(platform::LoopbackAddress, 0, closedPort));
    PreferenceState& preferences = ThePreferenceState();
    OpenMainMenu();
    preferences.loginServers[0] = {platform::LoopbackAddress, closedPort, {}};
    ASSERT_TRUE(RunUntil([this] { return MenuShows(); }));
    Click(PasswordMiddle.x, PasswordMiddle.y);
    Type(Password);
    Type("\r");
    ASSERT_TRUE(
        RunUntil([&] { return box() != nullptr && box()->MessageText().find("Couldn't connect") == 0; }));
    ExpectTheTextFits(*box());
    Type("\r");
    ASSERT_TRUE(RunUntil([&] { return box() == nullptr && MenuShows(); }))
        << "the panel is back for another try";
}

} // namespace
