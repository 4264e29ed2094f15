/*
 * Routes the events of one connection: received packets go to handlers, and a loss goes to session
 * or login clean-up. Each non-empty packet first sets CurrentShardSession, then passes the
 * background filter and the pause check before its handler is looked up. OnDisconnect reads that
 * same pointer to decide which session to tear down.
 */
#include "net/game_connection.h"

#include "core/call_hook.h"
#include "core/report.h"
#include "net/account_session.h"
#include "net/connection_pump.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "platform/clock.h"
#include "settings/session_facts.h"

namespace {

constexpr uint32_t LostConnectionPauseMs = 76;

} // namespace

bool IsBackgroundSessionPacket(uint8_t id) {
    // 0x33 has to be listed: OnPacket filters before its pause check, so a background stream could
    // not be paused otherwise.
    switch (id) {
    case 0x0E:
    case 0x1B:
    case 0x33:
    case 0x35:
    case 0x73:
    case 0x8C:
    case 0xA9:
    case 0xBD:
    case 0xBE:
    case 0xBF:
    case 0xC3:
    case 0xCB:
        return true;
    default:
        return false;
    }
}

void GameConnection::OnDisconnect(const char*) {
    NetworkState& network = TheNetworkState();
    if (ShardSession* session = network.CurrentShardSession) {
        // Read before RemoveShardSession, after which the session must not be touched.
        GameConnection* sessionConnection = session->connection;
        RemoveShardSession(session);
        network.CurrentShardSession = nullptr;
        if (sessionConnection != nullptr) {
            sessionConnection->Close();
            // The connection may be this very object, still running this method, so its deletion
            // is deferred.
            ScheduleConnectionDelete(sessionConnection);
        }
        if (this != TheMainConnection()) {
            return;
        }
        if (!network.ShardSessionList.empty()) {
            // The old world is reset before the first remaining session is activated.
            CallHook(&ConnectionPump::resetWorldForShardSwitch);
            CallHook(&ConnectionPump::activateShardSession, network.ShardSessionList.front().get());
            return;
        }
    }
    if (!network.LoginFlowActive) {
        return;
    }
    ConnectionRegistry& registry = network.registry;
    CallHook(&ConnectionPump::showConnectionLostBox);
    // Counting down from 3, for example, the third loss reaches 0, refills the counter and closes
    // the main connection unless a world is entered.
    if (--registry.lostConnectionRetries == 0) {
        registry.lostConnectionRetries = ConnectionRegistry::LostConnectionRetries;
        if (!SessionInWorld()) {
            CloseMainConnection();
        }
    }
    CallHook(&ConnectionPump::drawGameScreen);
    platform::SleepMs(LostConnectionPauseMs);
}

void GameConnection::OnPacket(std::span<const uint8_t> packet) {
    if (packet.empty()) {
        return;
    }
    ShardSession* session = FindShardSessionOf(this);
    TheNetworkState().CurrentShardSession = session;
    const uint8_t id = packet[0];
    if (session != nullptr && this != TheMainConnection() && IsStreamMode() &&
        !IsBackgroundSessionPacket(id)) {
        return;
    }
    if (id == 0x33) {
        // Pause: the transport holds every following packet until a 0x33 with byte 0.
        PacketReader reader(packet);
        if (reader.ReadByte() != 0) {
            SetPaused(true);
        }
        return;
    }
    // An id without a handler is dropped without a report.
    const PacketHandler handler = CallHook(&ConnectionPump::routedHandlerFor, id);
    if (handler == nullptr) {
        return;
    }
    PacketReader reader(packet);
    const PacketStatus status = handler(reader);
    if (status == PacketStatus::Handled) {
        return;
    }
    const bool close = status == PacketStatus::CloseConnection;
    ReportError("Packet 0x%02X of %zu bytes is malformed; %s.\n", id, packet.size(),
                close ? "the connection is closed" : "it is dropped");
    if (close) {
        Close();
    }
}
