#pragma once

#include "login/login_screens.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "net/account_session.h"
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
#include "testkit/demo_installation.h"
#include "testkit/demo_server_thread.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace shelltest {

// The demo installation with its fonts and windows ready, and a headless game driven through the
// log-in screens by typed keys, as a player would.
class DemoRoad : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
        OpenTableAsWritten();
        LoadHues();
        AsciiFont::LoadAll();
        LoadUnicodeFonts();
        InitGumps();
        platform::InstallSecretStore(platform::MakeMemorySecretStore());
    }

    void TearDown() override {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        InstallFixture::TearDown();
    }

    // Lets every connection go once, also while a character still plays: the shard session names
    // the game connection that is the main one too, so the network state's reset deletes it through
    // the session before the registry starts afresh. Safe to call again with nothing left.
    void ReleaseConnections() {
        TheNetworkState().Reset();
        TheLoginState().Reset();
        ResetSessionFacts();
    }

    // The program opens on the main menu with the demo server as its one login server.
    void StartOnMainMenu(const testkit::DemoServerThread& server) {
        PreferenceState& preferences = ThePreferenceState();
        preferences.loginServers[0] = {platform::LoopbackAddress, server.LoginPort(), {}};
        preferences.loginServerCount = 1;
        if (!driver) {
            driver = std::make_unique<testkit::HeadlessDriver>();
            driver->OpenMainWindow();
        }
        OpenMainMenu();
    }

    // Runs game steps until the condition holds; false when it does not within ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        const uint32_t start = platform::MonotonicTickMs();
        while (!done()) {
            if (platform::MonotonicTickMs() - start > 10000 || !driver->RunSteps(1)) {
                return false;
            }
            platform::SleepMs(1);
        }
        return driver->RunSteps(2);
    }

    void Type(const std::string& text) {
        for (const char character : text) {
            driver->Inject({.kind = platform::EventKind::Text, .text = static_cast<char16_t>(character)});
        }
        driver->RunSteps(1);
    }

    // A left click at a screen point, the pointer moved there first.
    void Click(int32_t x, int32_t y) {
        for (const platform::EventKind kind :
             {platform::EventKind::PointerMove, platform::EventKind::ButtonDown,
              platform::EventKind::ButtonUp}) {
            driver->Inject({.kind = kind, .button = platform::MouseButton::Left, .x = x, .y = y});
            driver->RunSteps(1);
        }
    }

    // The world pass that draws the screen runs by the system's clock: a picture waits for it.
    void Picture(const char* name) {
        if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
            const uint32_t start = platform::MonotonicTickMs();
            while (platform::MonotonicTickMs() - start < 250 && driver->RunSteps(1)) {
                platform::SleepMs(5);
            }
            EXPECT_TRUE(driver->WriteLastFramePng(std::string(folder) + "/" + name));
        }
    }

    // Types the account (unless the panel shows it already) and the password into the panel, takes
    // the named picture of the filled panel if any, presses Enter and waits for the server list.
    bool PassLoginPanel(const std::string& account, const std::string& password,
                        const char* panelPicture = nullptr) {
        if (!RunUntil([] { return static_cast<bool>(TheLoginWindows().accountLogin); })) {
            return false;
        }
        if (TheLoginWindows().accountLogin->AccountField()->GetText() != account) {
            // The password field has the focus first: Tab goes to the account field and back.
            Type("\t");
            Type(account);
            Type("\t");
        }
        Type(password);
        if (panelPicture != nullptr) {
            Picture(panelPicture);
        }
        Type("\r");
        return RunUntil(
            [] { return TheLoginWindows().serverList && TheLoginWindows().serverList->IsVisible(); });
    }

    // From the panel through the server list (Enter takes the first) to the character screen.
    bool ReachCharacterScreen(const std::string& account, const std::string& password) {
        if (!PassLoginPanel(account, password)) {
            return false;
        }
        Type("\r");
        return RunUntil([] {
            return TheLoginWindows().characterScreen && TheLoginWindows().characterScreen->IsVisible();
        });
    }

    std::unique_ptr<testkit::HeadlessDriver> driver;
};

} // namespace shelltest
