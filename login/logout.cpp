#include "core/call_hook.h"
#include "core/wide_string.h"
#include "login/connect_flow.h"
#include "login/login_display.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "messenger/messenger_services.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "platform/display.h"
#include "resources/cliloc.h"
#include "ui/application_requests.h"
#include "ui/close_groups.h"
#include "ui/desktop_layout.h"
#include "ui/gump_manager.h"
#include "ui/gump_positions.h"
#include "view/game_area_gump.h"
#include "world/game_session.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int32_t ConfigSaveText = 1043327;

// The notice shown while the configuration files go to the server before a quit or a logout.
void ShowConfigSaveNotice() {
    WideString text;
    GetCliloc(text, ConfigSaveText, 0);
    CloseLoginWindow(TheLoginWindows().messageBox);
    TheLoginWindows().messageBox =
        OpenWaitingGump(text.c_str() != nullptr ? text.c_str() : u"", nullptr, true, 0);
}

// Whether this call waits for the server's logout answer: true after the request went out.
bool WaitForServerLogout(bool quitting, Gump* window) {
    if (ConfigFileSync::IsLogoutPending()) {
        ConfigFileSync::EndLogout();
        TheAccountSession().AccountName[0] = '\0';
        return false;
    }
    if (!ConfigFileSync::UsesServerFiles()) {
        return false;
    }
    if (!TheGameSession().Active() || !IsMainConnectionOpen()) {
        TheAccountSession().AccountName[0] = '\0';
        return false;
    }
    if (!ConfigFileSync::StartLogout(quitting, Weak<Gump>(window))) {
        return false;
    }
    CloseTransientGumps();
    ShowConfigSaveNotice();
    return true;
}

void CloseEverySession() {
    NetworkState& network = TheNetworkState();
    PacketWriter notice(5);
    BuildDisconnectNoticePacket(notice);
    const auto packet = notice.Finish();
    // A flush that fails reports the lost connection, whose handler removes the current session and
    // opens the connection-lost box. The sessions leave the list and the flow ends before any is
    // closed, so that the report finds nothing to free under this walk and no box to open.
    std::vector<std::unique_ptr<ShardSession>> sessions;
    sessions.swap(network.ShardSessionList);
    network.CurrentShardSession = nullptr;
    network.LoginFlowActive = false;
    for (const std::unique_ptr<ShardSession>& session : sessions) {
        GameConnection* connection = session->connection;
        if (connection == nullptr) {
            continue;
        }
        if (connection->IsOpen()) {
            connection->QueuePacket(packet);
            connection->Flush();
        }
        connection->Close();
        if (connection == TheMainConnection()) {
            CloseMainConnection();
        } else {
            ScheduleConnectionDelete(connection);
        }
        session->connection = nullptr;
    }
}

} // namespace

void QuitGame(Gump* quittingWindow) {
    const bool serverFiles = ConfigFileSync::UsesServerFiles() || ConfigFileSync::IsLogoutPending();
    if (!serverFiles) {
        SaveDesktop();
    } else {
        const bool firstCall = !ConfigFileSync::IsLogoutPending();
        if (firstCall && TheGameSession().Active() && IsMainConnectionOpen()) {
            SaveDesktop();
        }
        if (WaitForServerLogout(true, quittingWindow)) {
            return;
        }
    }
    CloseLoginWindow(TheLoginWindows().messageBox);
    TheGameSession().End();
    CloseTransientGumps();
    ForgetLoginSecrets();
    // The main loop ends on this and runs the exit handlers on its way out.
    platform::TheDisplay().PostEvent({.kind = platform::EventKind::Quit});
}

void LogOutToMainMenu() {
    if (WaitForServerLogout(false, nullptr)) {
        return;
    }
    CloseLoginWindow(TheLoginWindows().messageBox);
    CloseEverySession();
    ReplaceMainConnection();
    TheGameSession().End();
    CloseTransientGumps();
    ClearGumpPositionMemory();
    ShowGameAreaGump(false);
    CallHook(&ApplicationRequests::setWindowTitle, nullptr);
    ForgetLoginSecrets();
    // The session's end took the messenger's link and what it had fetched; the main menu has one
    // of its own.
    CreateMessagingConnection();
    ShrinkDisplayAfterLogout();
    OpenMainMenu();
}
