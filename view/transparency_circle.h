#pragma once

#include "gfx/geometry.h"
#include "gfx/span_painters.h"

#include <cstdint>

class Painter;
class RleImage;
class StaticObject;

// The see-through circle around the player: statics that rise above the player near it are drawn
// fading into what lies behind them towards the circle's centre.
namespace TransparencyCircle {
inline constexpr int32_t MinRadius = 2;
inline constexpr int32_t MaxRadius = 256;

struct State {
    // View pixels, one beyond the circle on every side.
    Rect bounds;
    int32_t radius = 64;
    int32_t radiusSquared = 64 * 64;
    // log2 of the squared radius when that is a power of two (the blend then shifts), else 0.
    int32_t shift = 12;
    int32_t centreX = 320;
    int32_t centreY = 240;
};
const State& Current();

// Clamped to 2..256.
void SetRadius(int radius);
// Each coordinate clamped into the view.
void SetCentre(int x, int y);

// An object pixel a and the background pixel b (5-5-5) mixed by the squared distance from the
// centre: b at the centre, a on the rim.
uint16_t Blend(uint16_t a, uint16_t b, int32_t distanceSquared);
} // namespace TransparencyCircle

// Whether a map static is drawn fading through the circle: it rises more than 5 above the player's
// feet and its rectangle meets the circle's.
bool IsInSeeThroughCircle(const StaticObject& object);

// One run of the painter at view position (x, y) of the render pass, blended through the circle.
void CircleSpan(SpanRoutine routine, SpanState& state, uint16_t* destination, const uint16_t* source,
                int32_t count, int32_t x, int32_t y);
// The picture with its top-left at (x, y), clipped like any picture, every run passed through the
// circle. The painter's drawing coordinates are view pixels.
void DrawRleThroughCircle(Painter& painter, SpanRoutine routine, const RleImage* picture, int32_t x,
                          int32_t y);
