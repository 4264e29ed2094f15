#pragma once

#include <cstdint>
#include <vector>

struct IconSlot {
    int32_t x = 0, y = 0;
};

// The desktop slots that minimised windows take when they are auto-arranged.
std::vector<IconSlot>& IconSlotTable();

// The first free slot, column by column from (16, 16) in steps of 96 across and 64 down; false (the
// outputs untouched) when the game area is too small or every slot is taken.
bool AllocateIconSlot(int32_t& x, int32_t& y);
// Removes the slot's entry; an absent one is ignored.
void ReleaseIconSlot(int32_t x, int32_t y);
