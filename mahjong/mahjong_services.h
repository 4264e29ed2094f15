#pragma once

#include <cstdint>

// Closes the mahjong table window when it is bound to the object of that serial.
void CloseMahjongTableOf(uint32_t serial);
