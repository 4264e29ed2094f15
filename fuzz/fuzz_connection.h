#pragma once

#include "core/stub_trace.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/ping_service.h"
#include "net/shard_session.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/settings_store.h"
#include "platform/sockets.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "shell/hook_installation.h"
#include "testkit/temp_install.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "world/game_session.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// One connection over a socket pair for every input: its buffers are built once and cleared by a
// reset between inputs, as a connection is before it connects again.
class FuzzConnection : public GameConnection {
  public:
    FuzzConnection() { OpenPair(); }
    ~FuzzConnection() override { platform::CloseSocket(peer_); }

    // Everything as a new connection has it; the socket is kept unless the last input closed it.
    void Renew() {
        const platform::SocketHandle socket = handle_;
        Reset();
        if (socket != platform::NoSocket) {
            handle_ = socket;
        } else {
            OpenPair();
        }
    }

    void StartCiphers(uint32_t seed) { StartCipherSession(seed); }

  private:
    void OpenPair() {
        if (peer_ != platform::NoSocket) {
            platform::CloseSocket(peer_);
        }
        platform::OpenSocketPair(handle_, peer_);
    }

    platform::SocketHandle peer_ = platform::NoSocket;
};

// The handlers keep state in the preferences: an install folder of its own, named by "-r", with the
// settings beside it; the dispatcher routes through the handlers' hooks, as in the program. Server
// lists from the input start the ping service: it must not send anywhere but on this machine, and
// its worker keeps the normal priority, so that closing a list does not wait for a starved thread.
inline bool PrepareFuzzInstall() {
    DefaultPingSettings().loopbackOnly = true;
    DefaultPingSettings().lowPriority = false;
    static testkit::TempInstall install;
    static std::string program = "qx", flag = "-r", folder = install.PathText();
    static char* arguments[] = {program.data(), flag.data(), folder.data()};
    platform::InstallSettingsStore(install.FileText("settings"));
    SetCommandLineArguments(3, arguments);
    DataFile::Init();
    InstallHooks();
    return true;
}

// The bytes as the socket hands them over, a chunk at a time, until they run out or the connection
// closes.
inline void ReceiveInChunks(FuzzConnection& connection, std::span<const uint8_t> bytes, size_t chunk) {
    while (!bytes.empty() && connection.IsOpen()) {
        const size_t count = std::min(bytes.size(), chunk);
        connection.ReceiveBytes(bytes.first(count));
        bytes = bytes.subspan(count);
    }
}

// What the main loop's next pump frees after an input: the sessions it opened and the connections
// it scheduled for deletion; kept, the harness's own connection, stays. The main connection is made
// once (as the first pump makes it) and closed and emptied after each input for the next one's
// replies rather than built again: its buffers are large.
inline void EndConnectionsOfTheInput(FuzzConnection& kept) {
    NetworkState& network = TheNetworkState();
    for (const std::unique_ptr<ShardSession>& session : network.ShardSessionList) {
        if (session->connection != &kept) {
            ScheduleConnectionDelete(session->connection);
        }
    }
    network.ShardSessionList.clear();
    network.CurrentShardSession = nullptr;
    ConnectionRegistry& registry = TheConnectionRegistry();
    std::erase(registry.pendingDeletes, static_cast<Connection*>(&kept));
    if (registry.mainConnection.get() == &kept) {
        static_cast<void>(registry.mainConnection.release());
    }
    PumpConnections();
    if (GameConnection* main = TheMainConnection()) {
        main->Close();
    }
}

// A message box or a popup menu waits for the player before the program goes on; the headless
// display records each instead, and the record goes with the input that showed it.
inline void DismissWhatTheInputAsked() {
    if (auto* headless = dynamic_cast<platform::HeadlessDisplay*>(&platform::TheDisplay())) {
        headless->messageBoxes.clear();
        headless->popupMenus.clear();
    }
}

// Everything an input built goes with it: its connections, its windows, what it asked the player,
// its world and its session.
inline void EndTheInput(FuzzConnection& kept) {
    EndConnectionsOfTheInput(kept);
    while (Gump* window = GumpList().front) {
        window->Close();
    }
    FlushClosedGumps();
    DismissWhatTheInputAsked();
    // An input is a session of its own: the next one starts as a first session does.
    TheGameSession().End();
    StubCalls().clear();
}
