#pragma once

#include <cstdint>

// What the world model asks of the mahjong table when an object leaves the world. The mahjong
// table fills this at start-up; an empty hook does nothing.
struct WorldMahjongHooks {
    // Closes the mahjong table window when it is bound to the object of that serial.
    void (*closeMahjongTableOf)(uint32_t serial) = nullptr;
};
WorldMahjongHooks& TheWorldMahjongHooks();
