#pragma once

#include <cstdint>

// The staff's commands over their sessions on several shards, from the speech entry line and the
// help queue. The packet handlers keep the sessions and fill these at start-up; an empty hook does
// nothing.
struct ShardSessionCommands {
    void (*connectToShard)(const char* name) = nullptr;
    void (*closeShardSession)() = nullptr;
    void (*switchShard)(int32_t id) = nullptr;
    // The player's state into the active shard session before the staff member moves.
    void (*saveShardSessionState)() = nullptr;
};
ShardSessionCommands& TheShardSessionCommands();
