#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"

#include <cstdint>

class DynamicObject;
class StaticObject;

// Objects drawn from one art picture: statics, items, containers, placement pieces.

void ComputeStaticBounds(StaticObject& object);
// Both draw through the painter, cut to the clip (view pixels) as well.
// tileFlags: the flags of the object's tile record as this draw sees them.
void DrawStaticObject(Painter& painter, StaticObject& object, const Rect& clip, uint32_t tileFlags);
void DrawPlacementPiece(Painter& painter, StaticObject& piece, const Rect& clip);
// The middle of the item's rectangle, halves rounded down.
void GetItemOverheadAnchor(const DynamicObject& object, int32_t& x, int32_t& y);

// The few graphics that are never drawn: 1, 8600 to 8610, 8612 and 8636.
bool IsNoDrawLandTile(uint16_t graphic);

// The painter a static is drawn with, by its mode bits; null for a mode that draws nothing.
SpanRoutine StaticPainterForMode(uint32_t mode);

// What the drawing of a static decided: its mode bits and hue index, for the painter and its ramp.
struct StaticDrawChoice {
    bool drawn = false;
    uint32_t mode = 0;
    int32_t hueIndex = 0;
};
// hue: the normalised hue; grey: shown grey (hidden server object or ghost player).
StaticDrawChoice ChooseStaticDrawing(uint32_t tileFlags, uint16_t hue, bool grey, bool highlighted,
                                     bool outOfRange, bool blood);
