#pragma once

#include "gfx/geometry.h"

#include <cstdint>
#include <vector>

// A rectangle of the screen and where its pixels lie in the ring-addressed screen buffer: pixel
// (x, y) of the piece is at ringBase + y x width + x, never across the end of the buffer.
struct RingPiece {
    Rect rect;
    int64_t ringBase = 0;
};

// The screen of width x height is read from the buffer starting at ringStart (0 .. width x height - 1)
// and wraps to the buffer's start. A rectangle that straddles the wrap point comes back in two or
// four pieces, each contiguous in the buffer; empty pieces are left out.
std::vector<RingPiece> SplitAtRingWrap(const Rect& rect, int32_t width, int32_t height, int32_t ringStart);
