#pragma once

#include <cstdint>

// The server's pending target request: its cursor id and flags, echoed in the answer.
struct TargetRequestRecord {
    uint32_t cursorId = 0;
    uint8_t type = 0;
    uint8_t cursorFlags = 0;
};

// What the player last targeted. kind 1: an object; 2: a place of the map; 3: a static tile.
// The serial is -1 while nothing has been targeted.
struct LastTargetRecord {
    int32_t kind = 0;
    uint32_t serial = 0xFFFFFFFFu;
    int16_t x = 0, y = 0, z = 0;
    uint16_t graphic = 0;
};

// A text prompt the server waits for: the player's next line answers it instead of being spoken.
struct PromptStateRecord {
    bool pending = false;
    bool unicode = false;
    uint32_t serial = 0;
    uint32_t promptId = 0;
};
