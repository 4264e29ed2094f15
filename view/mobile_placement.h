#pragma once

#include "gfx/geometry.h"

#include <cstdint>

class Corpse;
class Mobile;
struct AnimationFrame;

// Where a mobile's or a corpse's picture stands in world pixels.

// The mobile's reference point and row in world pixels.
struct ReferencePoint {
    int32_t x = 0;
    int32_t row = 0;
    int32_t y = 0;
};
ReferencePoint ReferenceOf(const Mobile& mobile);
// The corpse's reference column in world pixels; its row is the corpse's reference row.
int32_t CorpseReferenceX(const Corpse& corpse);
// The corpse's reference row from its cell and height.
int32_t CorpseReferenceRow(const Corpse& corpse);

// The frame rectangle with its reference at (x, y), without the one-pixel shift.
Rect FrameRect(const AnimationFrame& frame, bool mirrored, int32_t x, int32_t y);
// Grows `into` to cover `other`.
void MergeRect(Rect& into, const Rect& other);
