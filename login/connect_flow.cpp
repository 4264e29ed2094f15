#include "login/connect_flow.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/random_number.h"
#include "display/chat_hooks.h"
#include "login/login_flow.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "settings/edit_server.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int MessageHue = 0;
constexpr int MessageFont = 3;
constexpr int GameServerAttempts = 3;

struct ServerAddress {
    uint32_t address = 0;
    uint16_t port = 0;
};

// Where the main connection went on its last login-server connect, so that a relay back to that
// very server keeps it.
struct LastLoginServer {
    ServerAddress address;
};

ServerAddress& LoginServerAddress() {
    return ContextObject<LastLoginServer>().address;
}

// The address of a login-server entry, or of the edit server when one is configured; nothing for
// an entry that is not listed or a host that does not resolve.
ServerAddress GetLoginServerAddress(int32_t index) {
    if (EditServerAddress != 0) {
        return {EditServerAddress, EditServerPort};
    }
    const PreferenceState& preferences = ThePreferenceState();
    if (index < 0 || index >= preferences.loginServerCount) {
        return {};
    }
    const LoginServerEntry& entry = preferences.loginServers[static_cast<size_t>(index)];
    if (entry.hostName.empty()) {
        return {entry.address, entry.port};
    }
    int a = 0, b = 0, c = 0, d = 0, port = 0;
    ResolveHostAddress(entry.hostName.c_str(), a, b, c, d, port);
    const uint32_t address = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) |
                             (static_cast<uint32_t>(c) << 8) | static_cast<uint32_t>(d);
    return {address, static_cast<uint16_t>(port)};
}

void ShowMessage(const char* format, const char* name) {
    char line[128];
    std::snprintf(line, sizeof line, format, name);
    ShowSystemMessage(MessageHue, MessageFont, line);
}

void SendGameLogin(Connection& connection) {
    PacketWriter packet(65);
    BuildGameLoginPacket(packet, TheAccountSession().AccountName, TheAccountSession().AccountPassword);
    connection.QueuePacket(packet.Finish());
}

} // namespace

bool ConnectToLoginServer() {
    NetworkState& network = TheNetworkState();
    network.LoginFlowActive = true;
    if (IsMainConnectionOpen()) {
        return true;
    }
    const int32_t count = ThePreferenceState().loginServerCount;
    int32_t index = count > 0 ? RandomBelow(count) : 0;
    DropMainConnectionSession();
    ReplaceMainConnection();
    GameConnection* connection = TheMainConnection();
    if (connection == nullptr) {
        return false;
    }
    // The randomly chosen server is tried first and once more last.
    bool connected = false;
    for (int32_t attempt = 0; attempt <= count && !connected; ++attempt) {
        const ServerAddress server = GetLoginServerAddress(index);
        connection->SetSeedFlag(false);
        connection->SetStreamMode(false);
        if (server.address != 0 && connection->Connect(server.address, server.port)) {
            LoginServerAddress() = server;
            connected = true;
        } else if (count > 0) {
            index = (index + 1) % count;
        }
    }
    if (!connected) {
        return false;
    }
    connection->SetExtraSession(false);
    connection->SetLoggedIn(false);
    connection->SetStreamMode(false);
    auto session = std::make_unique<ShardSession>();
    session->connection = connection;
    network.CurrentShardSession = session.get();
    network.ShardSessionList.push_back(std::move(session));
    return true;
}

void ReplaceMainConnection() {
    RenewMainConnection();
}

void DropMainConnectionSession() {
    NetworkState& network = TheNetworkState();
    if (ShardSession* session = FindShardSessionOf(TheMainConnection())) {
        if (network.CurrentShardSession == session) {
            network.CurrentShardSession = nullptr;
        }
        RemoveShardSession(session);
    }
}

bool ConnectToLastLoginServer(Connection& connection) {
    const ServerAddress server = LoginServerAddress();
    return server.address != 0 && connection.Connect(server.address, server.port);
}

void SendAccountLogin(Connection* connection, const char* account, const char* password, uint8_t loginKey) {
    if (connection == nullptr) {
        return;
    }
    PacketWriter packet(62);
    BuildLoginPacket(packet, account != nullptr ? account : "", password != nullptr ? password : "",
                     loginKey);
    connection->QueuePacket(packet.Finish());
}

namespace LoginFlow {

void ConnectToGameServer(uint32_t address, uint16_t port) {
    NetworkState& network = TheNetworkState();
    ShardSession* session = network.CurrentShardSession;
    if (session == nullptr) {
        return;
    }
    if (address == 0) {
        ShowMessage("%s is full.", session->name.c_str());
        if (session->connection != nullptr) {
            session->connection->Close();
        }
        return;
    }
    if (session->connection != nullptr && session->connection->IsExtraSession()) {
        session->connection->Close();
        ScheduleConnectionDelete(session->connection);
        auto* fresh = new (std::nothrow) GameConnection();
        session->connection = fresh;
        if (fresh == nullptr) {
            return;
        }
        fresh->SetSeedFlag(true);
        fresh->SetExtraSession(true);
        fresh->SetStreamMode(true);
        // A failed connect leaves the connection closed; the next pump ends the session.
        if (fresh->Connect(address, port)) {
            SendGameLogin(*fresh);
        }
        ShowMessage("Logging into %s.", session->name.c_str());
        return;
    }
    CallHook(&ApplicationRequests::setWindowTitle, "Connecting...");
    // Only a relay back to the very server the login went to keeps the open connection; the address
    // alone would send the game login to a login server on another port of the same host.
    const ServerAddress login = LoginServerAddress();
    const bool sameServer = IsMainConnectionOpen() && address == login.address && port == login.port;
    if (!sameServer) {
        GameConnection* main = TheMainConnection();
        if (main == nullptr) {
            return;
        }
        const bool extraSession = main->IsExtraSession();
        const bool loggedIn = main->IsLoggedIn();
        CloseMainConnection();
        main->SetExtraSession(extraSession);
        main->SetLoggedIn(loggedIn);
        bool connected = false;
        for (int attempt = 0; attempt < GameServerAttempts && !connected; ++attempt) {
            SetMainConnectionSeedFlag(true);
            connected = ConnectMainConnection(address, port);
        }
        if (!connected) {
            CloseLoginWindow(TheLoginWindows().messageBox);
            ShowLoginBox(
                "The client could not attach to the game server. It must have been taken down, please "
                "wait a few minutes and try again.",
                true);
            CloseMainConnection();
            network.LoginFlowActive = false;
            GameServerJoined = false;
            return;
        }
        session->connection = main;
        SetMainConnectionGameMode(true);
    }
    SetMainConnectionSeedFlag(true);
    if (GameConnection* main = TheMainConnection()) {
        SendGameLogin(*main);
    }
    GameServerJoined = true;
    SetMainConnectionGameMode(true);
}

} // namespace LoginFlow
