/*
 * Carries a login from the login server on to a game server. The address of the last adopted login
 * server is remembered, and ConnectToGameServer compares it with the relay's target to decide
 * whether the open main connection can stay. Sessions are owned by the network state's list, while
 * CurrentShardSession is a plain pointer to one of them, so adopting a connection sets both and
 * dropping its session has to clear the pointer as well. The login senders only queue their
 * packets and leave the flushing to others.
 */
#include "login/connect_flow.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "login/login_flow.h"
#include "login/login_windows.h"
#include "login/server_connect.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "ui/application_requests.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int MessageHue = 0;
constexpr int MessageFont = 3;

struct ServerAddress {
    // Zero until a login server has been adopted; ConnectToLastLoginServer reads that as having
    // nowhere to connect to.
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

// The format must hold exactly one %s, which takes the name. A line longer than 127 characters is
// cut there and still ends in a null.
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

void AdoptLoginServerConnection(uint32_t address, uint16_t port) {
    // Recorded ahead of the null check, so the address is kept even when there is no main
    // connection to adopt.
    LoginServerAddress() = {address, port};
    GameConnection* connection = TheMainConnection();
    if (connection == nullptr) {
        return;
    }
    connection->SetExtraSession(false);
    connection->SetLoggedIn(false);
    connection->SetStreamMode(false);
    auto session = std::make_unique<ShardSession>();
    session->connection = connection;
    NetworkState& network = TheNetworkState();
    // The plain pointer has to be taken before the move, which leaves the local session empty.
    network.CurrentShardSession = session.get();
    network.ShardSessionList.push_back(std::move(session));
}

void SendGameLoginOnMainConnection() {
    // The seed flag goes up before the login is queued, the same order ConnectToGameServer uses
    // for a further session's connection.
    SetMainConnectionSeedFlag(true);
    if (GameConnection* main = TheMainConnection()) {
        SendGameLogin(*main);
    }
    TheNetworkState().GameServerJoined = true;
    SetMainConnectionGameMode(true);
}

void ReplaceMainConnection() {
    RenewMainConnection();
}

void DropMainConnectionSession() {
    NetworkState& network = TheNetworkState();
    if (ShardSession* session = FindShardSessionOf(TheMainConnection())) {
        // The current pointer does not own the session, so it is cleared before the session leaves
        // the list and cannot be left naming a removed one.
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
    // A null account or password is sent as an empty string.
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
    // Address 0 is the answer of a server with no room: the player is told so and the session's
    // connection, if it has one, is closed.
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
        // Stored even when the allocation failed, so that the session no longer names the
        // connection just scheduled for deletion.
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
        StartGameServerConnect(address, port);
        return;
    }
    SendGameLoginOnMainConnection();
}

} // namespace LoginFlow
