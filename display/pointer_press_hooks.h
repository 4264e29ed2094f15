#pragma once

#include <cstdint>

// Where the left button last went down, in screen pixels, for the windows that open at the press
// point. The shell fills this at start-up; empty, the point is (0, 0).
struct PointerPressHooks {
    void (*lastPressPosition)(int32_t& x, int32_t& y) = nullptr;
};
PointerPressHooks& ThePointerPressHooks();

void LastPointerPressPosition(int32_t& x, int32_t& y);
