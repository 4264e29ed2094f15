#include "net/game_connection.h"
#include "settings/session_state.h"

#include "login/login_flow.h"
#include "net/connection_registry.h"
#include "net/handlers/packet_routing.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "platform/clock.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "view/game_screen_services.h"
#include "windows/drag_gump.h"

namespace {

constexpr uint32_t LostConnectionPauseMs = 76;

} // namespace

bool IsBackgroundSessionPacket(uint8_t id) {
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
    if (ShardSession* session = CurrentShardSession) {
        GameConnection* sessionConnection = session->connection;
        RemoveShardSession(session);
        CurrentShardSession = nullptr;
        if (sessionConnection != nullptr) {
            sessionConnection->Close();
            ScheduleConnectionDelete(sessionConnection);
        }
        if (this != TheMainConnection()) {
            return;
        }
        if (!ShardSessionList.empty()) {
            ResetWorldForShardSwitch();
            ActivateShardSession(ShardSessionList.front().get());
            return;
        }
    }
    if (!LoginFlowActive) {
        return;
    }
    ConnectionRegistry& registry = TheConnectionRegistry();
    if (!registry.connectionLostBox) {
        DeleteDragGump();
        Gump* box = OpenWaitingGump("Connection lost");
        registry.connectionLostBox = box;
        LoginMessageGump = box;
    }
    if (--registry.lostConnectionRetries == 0) {
        registry.lostConnectionRetries = ConnectionRegistry::LostConnectionRetries;
        if (!TheSession().InWorld) {
            CloseMainConnection();
        }
    }
    DrawGameScreen();
    platform::SleepMs(LostConnectionPauseMs);
}

void GameConnection::OnPacket(const uint8_t* packet) {
    CurrentShardSession = FindShardSessionOf(this);
    const uint8_t id = packet[0];
    if (CurrentShardSession != nullptr && this != TheMainConnection() && IsStreamMode() &&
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
    if (const PacketHandler handler = RoutedHandlerFor(id)) {
        handler(packet);
    }
}
