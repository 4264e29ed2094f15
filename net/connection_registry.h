#pragma once

#include <cstdint>
#include <vector>

#include "core/live_objects.h"

class Connection;
class GameConnection;
class Gump;

// The connections to login and game servers, pumped once per pass of the main loop.
extern bool SuppressDisconnectHandling;
// Set by the login confirmation and the map change; read by the keep-alive.
extern bool LoginConfirmed;

struct ConnectionRegistry {
    static constexpr int32_t LostConnectionRetries = 13;

    // The connection every client packet goes to; owned here.
    GameConnection* mainConnection = nullptr;
    // Connections to delete at the start of the next pump, each at most once.
    std::vector<Connection*> pendingDeletes;
    // Game-clock second of the last keep-alive, or of the last time one was not due.
    uint32_t keepAliveSecond = 0;
    int32_t lostConnectionRetries = LostConnectionRetries;
    Weak<Gump> connectionLostBox;
};

ConnectionRegistry& TheConnectionRegistry();
GameConnection* TheMainConnection();
void SetMainConnection(GameConnection* connection);

void CreateMainConnection();
void EnsureMainConnection();
bool IsMainConnectionOpen();
bool IsConnected();
void CloseMainConnection();
// Queues a finished packet on the main connection; nothing when there is none.
void SendPacket(const uint8_t* packet);
bool ConnectMainConnection(uint32_t address, uint16_t port);
void SetMainConnectionSeedFlag(bool flag);
void SetMainConnectionGameMode(bool flag);
void ScheduleConnectionDelete(Connection* connection);
void ScheduleGameServerConnect(uint32_t address, uint16_t port);
uint32_t GetClockMs();
uint32_t GetClockSeconds();
void SendKeepAliveIfDue();
void PumpConnections();
// Exit handler: deletes every connection and starts the registry afresh.
void DestroyAllConnections();
