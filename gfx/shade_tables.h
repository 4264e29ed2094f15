#pragma once

#include <array>
#include <cstdint>

// The blend painters' channel tables: 32 x 32 five-bit results indexed by destination field x 32 +
// source field, one per draw mode (the low four bits of a mode word).
using ShadeTable = std::array<uint8_t, 32 * 32>;

// The table of mode & 15: 0 holds 0 everywhere, 1 and 8 to 15 multiply, 2 to 7 add, screen and
// subtract as their formulas say.
const ShadeTable& ShadeTableForMode(int mode);

// Makes the table of (mode & 15) the default painter's blend table and returns mode & 15 (a Painter
// has its own SelectShadeTable).
int SelectShadeTable(int mode);
bool IsPlainDrawMode(int mode);
