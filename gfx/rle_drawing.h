#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"

#include <cstdint>
#include <span>

// The run-length drawers of the default painter state; drawing code uses Painter::DrawRle.

// The clip rectangles of these drawers are in target pixels.
using ClipRect = Rect;

// Makes the pixels, rows of pitch pixels (as many whole rows as the span holds), the default
// painter's target.
void Blit_SetTarget(std::span<uint16_t> pixels, int32_t pitch);

// Draws the image with its top-left at (x, y). Nothing is ever painted outside the target, so an
// image hanging over its edges is cut there.
void Blit_DrawRleRows(SpanPainter painter, const RleImage* image, int32_t x, int32_t y);
// The same, cut to the clip rectangle as well.
void Blit_DrawRleClipped(SpanPainter painter, const RleImage* image, const ClipRect& clip, int32_t x,
                         int32_t y);
