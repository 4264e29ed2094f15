#pragma once

#include <cstdint>

// A mount item graphic's body, its rider's y offset and the size of the rectangle it covers.
struct MountTableEntry {
    uint16_t item = 0;
    int32_t body = 0;
    int32_t yOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The entry of a mount item graphic; graphics the table does not list use its first entry.
const MountTableEntry& FindMountEntry(int32_t mountItem);
// Whether the table has an entry of its own for the mount item graphic.
bool IsInMountTable(int32_t mountItem);

// For female bodies (401 and 745), replaces an equipment animation by its female form and answers
// true; otherwise leaves the animation alone and answers false.
bool FemaleEquipmentAnim(int32_t body, int32_t& animation);

// The rectangle of the mount's table entry centred on (x, y).
void GetMountRect(int32_t mountItem, int32_t x, int32_t y, int32_t& right, int32_t& left, int32_t& top,
                  int32_t& bottom);
