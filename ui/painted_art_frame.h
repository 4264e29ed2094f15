#pragma once

#include "gfx/painter.h"
#include "platform/geometry.h"
#include "resources/gump_art.h"

#include <cstdint>

// Interface art drawn through a painter, for windows that draw themselves each time rather than once
// into a kept picture.

// The art's size; empty when the art does not exist.
platform::Size GumpArtSizeOf(int32_t art);
// The art repeated over the area from its top-left corner, cut to the area.
void TileGumpArt(Painter& painter, int32_t art, const platform::Rect& area, SpanRoutine routine);
// The nine frame pieces first .. first + 8 over a width x height area from (0, 0): corners at the
// corners, the edges and the centre tiled between them.
void PaintNinePieceFrame(Painter& painter, int32_t first, int32_t width, int32_t height, SpanRoutine routine);
