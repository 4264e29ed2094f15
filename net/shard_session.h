#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

class GameConnection;

// A number no other session of this run has had; never 0, which a dismissed menu answers.
uint32_t NextShardSessionId();

// One open server connection and the player state saved for it.
struct ShardSession {
    struct ScheduledConnect {
        bool pending = false;
        uint32_t address = 0;
        uint16_t port = 0;
    };

    // Names the session in the session menu and the switch requests.
    uint32_t id = NextShardSessionId();
    std::string name;                     // empty for the session of the first login
    GameConnection* connection = nullptr; // deleted through ScheduleConnectionDelete
    char characterName[32] = {};
    uint32_t playerSerial = 0xFFFFFFFFu;
    int16_t x = 0, y = 0, z = 0;
    int32_t facet = 0;
    int32_t season = 0;
    uint8_t direction = 0;
    std::array<uint8_t, 20> playerState{};
    uint8_t updateRange = 18;
    std::set<uint32_t> markedSerials;
    bool closeFlag = false;
    int32_t switchRequest = -1;
    ScheduledConnect scheduledConnect;
};

ShardSession* FindShardSessionOf(const GameConnection* connection);
// Removes every entry of the session from the list, which frees it.
void RemoveShardSession(ShardSession* session);
