/*
 * Plays the login from the main menu to the world without a real screen, against a demo server on
 * a thread of its own. The tests type and click as a user would, let the driver run until the next
 * window is there, and read the outcome from the global login windows, account session and game
 * session. Each step relies on the state the one before it left, so their order matters, and a
 * window has to be waited for before its pointer is used. The server must be open before the main
 * menu is started on it.
 */
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "net/cipher_constants.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "platform/clock.h"
#include "platform/secret_store.h"
#include "platform/sockets.h"
#include "resources/ascii_font.h"
#include "resources/hues.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_installation.h"
#include "testkit/demo_server.h"
#include "testkit/demo_server_thread.h"
#include "testkit/file_bytes.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "tests/shell/demo_road.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char Account[] = "demo";
// As long as the panel takes.
constexpr char Password[] = "walnut-lantern55";

class LoginRoad : public shelltest::DemoRoad {
  protected:
    bool LogIn() { return PassLoginPanel(Account, Password, "login_panel.png"); }
};

// Polled before the screen exists, so the pointer is tested first; a screen that exists but is
// still hidden doesn't count.
bool ShownCharacterScreen() {
    return TheLoginWindows().characterScreen && TheLoginWindows().characterScreen->IsVisible();
}

// Every file under the folder whose bytes hold the text.
std::vector<std::string> FilesHolding(const std::filesystem::path& folder, const std::string& text) {
    std::vector<std::string> found;
    std::error_code error;
    // With the error code, a folder that can't be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && testkit::ReadText(entry.path()).find(text) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

TEST_F(LoginRoad, TheScreensLeadFromTheMainMenuIntoTheWorldAndBackOutAndInAgain) {
    testkit::DemoServerThread server(Account, Password, {"Hero", "Scout"});
    ASSERT_TRUE(server.Opened());
    // As the start-up leaves it.
    StartOnMainMenu(server);
    ASSERT_TRUE(driver->RunSteps(2));
    Picture("main_menu.png");
    ASSERT_TRUE(TheLoginWindows().accountLogin);
    EXPECT_TRUE(TheLoginWindows().accountLogin->PasswordField()->IsFocused());

    ASSERT_TRUE(LogIn());
    Picture("server_list.png");
    EXPECT_STREQ(TheAccountSession().AccountName, Account);
    // The shard is already selected, which is why Enter alone moves on from the list.
    EXPECT_EQ(TheLoginWindows().serverList->SelectedName(), "Demo Shard");

    Type("\r");
    ASSERT_TRUE(RunUntil(ShownCharacterScreen));
    Picture("character_selection.png");
    ASSERT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 2);
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), "Hero");
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(1), "Scout");
    EXPECT_STREQ(TheAccountSession().ShardName, "Demo Shard");
    // An account without a last name leaves no gap before the shard's name.
    EXPECT_EQ(driver->Display().title, u"Tolvar Online - demo (Demo Shard)");

    // The second row, picked by a click on it, is played with Enter.
    TheLoginWindows().characterScreen->SelectRow(1);
    Type("\r");
    // The world is entered through an exchange with the server's thread, so the test waits for the
    // session and not for a fixed number of steps.
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    Picture("world.png");
    EXPECT_STREQ(TheAccountSession().CharacterName, "Scout");
    EXPECT_FALSE(TheLoginWindows().characterScreen);
    EXPECT_FALSE(TheLoginWindows().serverList);

    LogOutToMainMenu();
    ASSERT_TRUE(driver->RunSteps(2));
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_FALSE(TheGameSession().Active());
    EXPECT_STREQ(TheAccountSession().AccountPassword, "") << "the logout wipes the password";
    EXPECT_FALSE(IsMainConnectionOpen());

    // A second login in the same run takes the same road; the panel remembers the account name.
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(TheLoginWindows().accountLogin); }));
    // The account name outlives the logout, the password doesn't, so the second login has to type
    // it again.
    EXPECT_EQ(TheLoginWindows().accountLogin->AccountField()->GetText(), Account);
    EXPECT_EQ(TheLoginWindows().accountLogin->PasswordField()->GetText(), "");
    ASSERT_TRUE(LogIn());
    // The first Enter takes the shard, the second the character. No row is picked this time: a
    // selection that fell back to row 0 would enter as Hero, so Scout shows that the last choice
    // was kept.
    Type("\r");
    ASSERT_TRUE(RunUntil(ShownCharacterScreen));
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    EXPECT_STREQ(TheAccountSession().CharacterName, "Scout") << "the slot played last is selected";

    // The password was never written anywhere: not into the installation, the settings, the
    // program's own folder, the secret store or a line the server logged.
    EXPECT_EQ(FilesHolding(temp.Path(), Password), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding(std::filesystem::current_path(), Password), std::vector<std::string>{});
    EXPECT_FALSE(platform::TheSecretStore().Lookup("AcctPassword").has_value());
    for (const std::string& line : server.Log()) {
        EXPECT_EQ(line.find(Password), std::string::npos) << line;
    }
    // Finding AcctID=demo proves that the preferences were written during the run; without it, the
    // missing password entries would prove nothing.
    const std::string preferencesText = testkit::ReadText(Install() / "qx.cfg");
    EXPECT_NE(preferencesText.find("AcctID=demo"), std::string::npos);
    EXPECT_NE(preferencesText.find("GlobalQueue=off"), std::string::npos);
    EXPECT_EQ(preferencesText.find("AcctPassword"), std::string::npos);
    EXPECT_EQ(preferencesText.find("RememberAcctPW"), std::string::npos);
    // Ends the second session while the server still runs, as the server is destroyed at the end
    // of this test's body, before the fixture.
    LogOutToMainMenu();
}

// A newcomer clicks the account field before typing: the click moves the keyboard focus, so that
// the password typed after Tab goes into the masked field.
TEST_F(LoginRoad, AClickOnALoginFieldTakesTheKeyboardFocus) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    StartOnMainMenu(server);
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(TheLoginWindows().accountLogin); }));
    // Both pointers belong to the login panel and hold only while it stays open, which it does
    // here because nothing submits it.
    auto* account = TheLoginWindows().accountLogin->AccountField();
    auto* password = TheLoginWindows().accountLogin->PasswordField();
    // A field's position is relative to its panel, so the panel's own is added; the 20 and 10 move
    // the point inside the field. A field at 100 in a panel at 50 is clicked at 100 + 50 + 20 =
    // 170.
    Click(account->Left() + TheLoginWindows().accountLogin->Left() + 20,
          account->Top() + TheLoginWindows().accountLogin->Top() + 10);
    EXPECT_TRUE(account->IsFocused());
    Type(Account);
    Type("\t");
    EXPECT_TRUE(password->IsFocused());
    Type("secret");
    EXPECT_EQ(account->GetText(), Account);
    // The field masks only what it draws: GetText gives the characters typed.
    EXPECT_EQ(password->GetText(), "secret");
    // Tab has left the focus on the password field, so this click and the next have to move it
    // once in each direction.
    Click(account->Left() + TheLoginWindows().accountLogin->Left() + 20,
          account->Top() + TheLoginWindows().accountLogin->Top() + 10);
    EXPECT_TRUE(account->IsFocused());
    Click(password->Left() + TheLoginWindows().accountLogin->Left() + 20,
          password->Top() + TheLoginWindows().accountLogin->Top() + 10);
    EXPECT_TRUE(password->IsFocused());
}

} // namespace
