#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/live_objects.h"
#include "net/game_connection.h"
#include "platform/sockets.h"

class Gump;
class PacketWriter;

// The connections to login and game servers, pumped once per pass of the main loop.
struct ConnectionRegistry {
    static constexpr int32_t LostConnectionRetries = 13;

    // The connection every client packet goes to.
    std::unique_ptr<GameConnection> mainConnection;
    // Connections to delete at the start of the next pump, each at most once.
    std::vector<Connection*> pendingDeletes;
    // Game-clock second of the last keep-alive, or of the last time one was not due.
    uint32_t keepAliveSecond = 0;
    int32_t lostConnectionRetries = LostConnectionRetries;
    Weak<Gump> connectionLostBox;
};

// The registry part of TheNetworkState().
ConnectionRegistry& TheConnectionRegistry();
GameConnection* TheMainConnection();

void CreateMainConnection();
// Makes a session's connection the main one. The former main connection stays with the session
// that names it, or is deleted by the next pump when none does.
void MakeMainConnection(GameConnection* connection);
// A main connection as a new one is, for a logout or a new login: the former one itself when it is
// closed (closing reset it) and neither a session nor the next pump claims it; else a new one, the
// former one left to its session or to the next pump.
void RenewMainConnection();
void EnsureMainConnection();
bool IsMainConnectionOpen();
bool IsConnected();
void CloseMainConnection();
// Finishes the packet and queues it on the main connection; nothing when there is none or when
// the packet failed.
void SendPacket(PacketWriter& packet);
bool ConnectMainConnection(uint32_t address, uint16_t port);
void SetMainConnectionSeedFlag(bool flag);
void SetMainConnectionGameMode(bool flag);
void ScheduleConnectionDelete(Connection* connection);
void ScheduleGameServerConnect(uint32_t address, uint16_t port);
uint32_t GetClockMs();
uint32_t GetClockSeconds();
void SendKeepAliveIfDue();
void PumpConnections();
// The sockets of the open connections, for a wait that should end when one of them has input.
std::vector<platform::SocketHandle> OpenConnectionSockets();
// Exit handler: deletes every connection and starts the registry afresh.
void DestroyAllConnections();
