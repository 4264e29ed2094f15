/*
 * Manages which connection is the main one, when connections are deleted, and the per-pass pump
 * that drives the sessions. The main connection is owned by the registry, while a shard session
 * may refer to the same object, so replacing it first asks whether a session still names it.
 * Connections no longer wanted go into a pending list that the next pump empties before it polls.
 * The pump then publishes each session as current while it works on it, which is how hooks and
 * scheduled connects know which session they serve.
 */
#include "net/connection_registry.h"

#include "core/call_hook.h"
#include "core/published_clock.h"
#include "net/builders/action_builders.h"
#include "net/connection_pump.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t KeepAliveIntervalSeconds = 60;

// Deletes a connection; the main connection goes through its owner.
void DeleteConnection(ConnectionRegistry& registry, Connection* connection) {
    // Deleting the main connection through the raw pointer would leave its unique_ptr dangling and
    // free it a second time later.
    if (connection == registry.mainConnection.get()) {
        registry.mainConnection.reset();
    } else {
        delete connection;
    }
}

} // namespace

ConnectionRegistry& TheConnectionRegistry() {
    return TheNetworkState().registry;
}

GameConnection* TheMainConnection() {
    return TheConnectionRegistry().mainConnection.get();
}

void CreateMainConnection() {
    // Resetting deletes any connection already there. If the object cannot be allocated the main
    // connection is null, which the helpers below test for.
    TheConnectionRegistry().mainConnection.reset(new (std::nothrow) GameConnection());
}

void MakeMainConnection(GameConnection* connection) {
    ConnectionRegistry& registry = TheConnectionRegistry();
    if (connection == nullptr || registry.mainConnection.get() == connection) {
        return;
    }
    // Released rather than reset, because the former connection may belong to a session or still
    // be running the call that led here; reset would delete it on the spot.
    GameConnection* former = registry.mainConnection.release();
    registry.mainConnection.reset(connection);
    if (former != nullptr && FindShardSessionOf(former) == nullptr) {
        ScheduleConnectionDelete(former);
    }
}

void RenewMainConnection() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    GameConnection* former = registry.mainConnection.get();
    // A connection already in the pending list must not be reused, since the next pump would
    // delete it while it serves as the main one.
    const bool pendingDelete = std::find(registry.pendingDeletes.begin(), registry.pendingDeletes.end(),
                                         former) != registry.pendingDeletes.end();
    if (former != nullptr && !former->IsOpen() && !pendingDelete && FindShardSessionOf(former) == nullptr) {
        // Flags a caller set before a connect that failed are cleared too.
        former->Reset();
        return;
    }
    // When this allocation fails, the former connection stays the main one.
    if (auto* fresh = new (std::nothrow) GameConnection()) {
        MakeMainConnection(fresh);
    }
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

void SendPacket(PacketWriter& packet) {
    if (GameConnection* connection = TheMainConnection()) {
        connection->QueuePacket(packet.Finish());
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
    // A pointer listed twice would be deleted twice by the pump.
    if (connection != nullptr && std::find(pending.begin(), pending.end(), connection) == pending.end()) {
        pending.push_back(connection);
    }
}

// Only records the request; the pump carries it out when it reaches this session. A second call
// before then replaces the first address and port, and without a current session the request is
// dropped.
void ScheduleGameServerConnect(uint32_t address, uint16_t port) {
    if (ShardSession* session = TheNetworkState().CurrentShardSession) {
        session->scheduledConnect = {true, address, port};
    }
}

uint32_t GetClockMs() {
    return ThePublishedClock().ClockMs;
}

uint32_t GetClockSeconds() {
    return ThePublishedClock().ClockSeconds;
}

void SendKeepAliveIfDue() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    const uint32_t now = GetClockSeconds();
    GameConnection* connection = TheMainConnection();
    const bool due =
        TheNetworkState().LoginConfirmed || (connection != nullptr && connection->IsStreamMode());
    if (!due) {
        // Moving the mark while no ping is due makes the interval start when the connection begins
        // to need one, not at some earlier ping.
        registry.keepAliveSecond = now;
        return;
    }
    // With the last ping at second 100, second 160 gives 60 and still waits; second 161 sends. The
    // unsigned difference stays right when the clock wraps.
    if (now - registry.keepAliveSecond <= KeepAliveIntervalSeconds) {
        return;
    }
    registry.keepAliveSecond = now;
    PacketWriter packet(2);
    BuildPingPacket(packet, 0);
    SendPacket(packet);
}

void PumpConnections() {
    NetworkState& network = TheNetworkState();
    ConnectionRegistry& registry = network.registry;
    std::vector<Connection*> doomed;
    // The list is swapped out first, so a connection scheduled while these are being deleted joins
    // a fresh list for the next pump and does not disturb this loop.
    doomed.swap(registry.pendingDeletes);
    for (Connection* connection : doomed) {
        DeleteConnection(registry, connection);
    }
    // The main connection may have been among those just deleted.
    if (registry.mainConnection == nullptr) {
        CreateMainConnection();
    }
    CallHook(&ConnectionPump::pollServerConnect);
    // A reference to the shared field, so a change made by a hook or during a poll is seen by the
    // checks below.
    ShardSession*& current = network.CurrentShardSession;
    // Walks by index and rereads the size each time, because the calls below may change the list,
    // which would invalidate iterators.
    for (size_t i = 0; i < network.ShardSessionList.size(); ++i) {
        ShardSession* session = network.ShardSessionList[i].get();
        current = session;
        if (session->closeFlag && session->connection != nullptr) {
            session->connection->Close();
        }
        if (session->scheduledConnect.pending) {
            // Cleared before the hook runs, so a connect scheduled from inside it is kept for the
            // next pump.
            session->scheduledConnect.pending = false;
            CallHook(&ConnectionPump::connectToGameServer, session->scheduledConnect.address,
                     session->scheduledConnect.port);
        }
        // The connection is read again because the connect hook may have replaced it, and the poll
        // is skipped if the hook made another session current.
        if (current == session && session->connection != nullptr) {
            session->connection->Poll();
        }
        // A session lost while it was polled ends the walk; the rest wait for the next pump.
        if (current == nullptr) {
            break;
        }
    }
    current = nullptr;
    CallHook(&ConnectionPump::pollMessagingConnection);
}

std::vector<platform::SocketHandle> OpenConnectionSockets() {
    NetworkState& network = TheNetworkState();
    std::vector<platform::SocketHandle> sockets;
    if (network.registry.mainConnection != nullptr && network.registry.mainConnection->IsOpen()) {
        sockets.push_back(network.registry.mainConnection->Handle());
    }
    for (const auto& session : network.ShardSessionList) {
        if (session->connection != nullptr && session->connection->IsOpen()) {
            sockets.push_back(session->connection->Handle());
        }
    }
    return sockets;
}

void DestroyAllConnections() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    for (Connection* connection : registry.pendingDeletes) {
        // If the main connection is pending, this also empties its owner, and the block below is
        // skipped.
        DeleteConnection(registry, connection);
    }
    if (registry.mainConnection != nullptr) {
        registry.mainConnection->Close();
        registry.mainConnection.reset();
    }
    // Drops the pending pointers, which now dangle, and restores the keep-alive mark and retry
    // count to their defaults.
    registry = ConnectionRegistry();
}
