#pragma once

#include <cstdint>

// A count that moves whenever a copy kept of the visible cell lists could stop being true: an
// object joined or left a cell, the grid moved with the player, or an object's rectangle was set
// again. What was built from the cell lists holds while the count stands where it stood then.
uint64_t GridChangeCount();
void NoteGridChange();

// A count that moves whenever a land tile leaves its cell. While it stands, every cell a land load
// laid still holds its land.
uint64_t LandLeftGridCount();
void NoteLandLeftGrid();
