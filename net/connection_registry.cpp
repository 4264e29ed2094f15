#include "net/connection_registry.h"

#include "chat/messaging_connection.h"
#include "login/login_flow.h"
#include "net/builders/action_builders.h"
#include "net/game_connection.h"
#include "net/shard_session.h"
#include "shell/published_clock.h"
#include "ui/gump.h"

#include <algorithm>
#include <new>

bool LoginConfirmed = false;

namespace {

constexpr uint32_t KeepAliveIntervalSeconds = 60;

} // namespace

ConnectionRegistry& TheConnectionRegistry() {
    static ConnectionRegistry registry;
    return registry;
}

GameConnection* TheMainConnection() {
    return TheConnectionRegistry().mainConnection;
}

void SetMainConnection(GameConnection* connection) {
    TheConnectionRegistry().mainConnection = connection;
}

void CreateMainConnection() {
    SetMainConnection(new (std::nothrow) GameConnection());
}

void EnsureMainConnection() {
    if (TheMainConnection() == nullptr) {
        CreateMainConnection();
    }
}

bool IsMainConnectionOpen() {
    return TheMainConnection() != nullptr && TheMainConnection()->IsOpen();
}

bool IsConnected() {
    return IsMainConnectionOpen();
}

void CloseMainConnection() {
    if (IsMainConnectionOpen()) {
        TheMainConnection()->Close();
    }
}

void SendPacket(const uint8_t* packet) {
    if (GameConnection* connection = TheMainConnection()) {
        connection->QueuePacket(packet);
    }
}

bool ConnectMainConnection(uint32_t address, uint16_t port) {
    GameConnection* connection = TheMainConnection();
    return connection != nullptr && connection->Connect(address, port);
}

void SetMainConnectionSeedFlag(bool flag) {
    if (GameConnection* connection = TheMainConnection()) {
        connection->SetSeedFlag(flag);
    }
}

void SetMainConnectionGameMode(bool flag) {
    if (GameConnection* connection = TheMainConnection()) {
        connection->SetStreamMode(flag);
    }
}

void ScheduleConnectionDelete(Connection* connection) {
    std::vector<Connection*>& pending = TheConnectionRegistry().pendingDeletes;
    if (connection != nullptr && std::find(pending.begin(), pending.end(), connection) == pending.end()) {
        pending.push_back(connection);
    }
}

void ScheduleGameServerConnect(uint32_t address, uint16_t port) {
    if (ShardSession* session = CurrentShardSession) {
        session->scheduledConnect = {true, address, port};
    }
}

uint32_t GetClockMs() {
    return ClockMs;
}

uint32_t GetClockSeconds() {
    return ClockSeconds;
}

void SendKeepAliveIfDue() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    const uint32_t now = GetClockSeconds();
    GameConnection* connection = TheMainConnection();
    const bool due = LoginConfirmed || (connection != nullptr && connection->IsStreamMode());
    if (!due) {
        registry.keepAliveSecond = now;
        return;
    }
    if (now - registry.keepAliveSecond <= KeepAliveIntervalSeconds) {
        return;
    }
    registry.keepAliveSecond = now;
    uint8_t packet[2];
    BuildPingPacket(packet, 0);
    SendPacket(packet);
}

void PumpConnections() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    std::vector<Connection*> doomed;
    doomed.swap(registry.pendingDeletes);
    for (Connection* connection : doomed) {
        if (connection == registry.mainConnection) {
            registry.mainConnection = nullptr;
        }
        delete connection;
    }
    if (registry.mainConnection == nullptr) {
        CreateMainConnection();
    }
    for (size_t i = 0; i < ShardSessionList.size(); ++i) {
        ShardSession* session = ShardSessionList[i].get();
        CurrentShardSession = session;
        if (session->closeFlag && session->connection != nullptr) {
            session->connection->Close();
        }
        if (session->scheduledConnect.pending) {
            session->scheduledConnect.pending = false;
            ConnectToGameServer(session->scheduledConnect.address, session->scheduledConnect.port);
        }
        if (CurrentShardSession == session && session->connection != nullptr) {
            session->connection->Poll();
        }
        // A session lost while it was polled ends the walk; the rest wait for the next pump.
        if (CurrentShardSession == nullptr) {
            break;
        }
    }
    CurrentShardSession = nullptr;
    PollMessagingConnection();
}

void DestroyAllConnections() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    for (Connection* connection : registry.pendingDeletes) {
        if (connection == registry.mainConnection) {
            registry.mainConnection = nullptr;
        }
        delete connection;
    }
    if (registry.mainConnection != nullptr) {
        registry.mainConnection->Close();
        delete registry.mainConnection;
    }
    registry = ConnectionRegistry();
}
