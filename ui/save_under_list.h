#pragma once

#include "ui/gump_rect.h"

#include <cstdint>
#include <vector>

// The world pixels that top-level gumps covered in this frame, put back after the present.
struct SaveUnderEntry {
    GumpRect rect;
    uint16_t* screenPixels = nullptr;
    uint16_t* savedPixels = nullptr;
};
std::vector<SaveUnderEntry>& SaveUnderList();

// Where the piece being composed lies: screen pixel (x, y) is at base + y x width + x in both the
// screen buffer and the save buffer.
struct ComposeTarget {
    uint16_t* screen = nullptr;
    uint16_t* saved = nullptr;
    int64_t base = 0;
    int32_t width = 0, height = 0;

    bool Exists() const { return screen != nullptr && width > 0 && height > 0; }
    int64_t IndexOf(int32_t x, int32_t y) const { return base + static_cast<int64_t>(y) * width + x; }
    GumpRect GameArea() const { return {0, 0, width, height}; }
};
ComposeTarget& CurrentComposeTarget();
