#pragma once

#include "gfx/rle_image.h"
#include "gfx/span_painters.h"

#include <cstdint>
#include <span>

// A rectangle in target pixels; right and bottom are exclusive.
struct ClipRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Makes the pixels the painter state's target.
void Blit_SetTarget(std::span<uint16_t> pixels, int32_t pitch);

// Draws the image with its top-left at (x, y). Nothing is ever painted outside the target, so an
// image hanging over its edges is cut there.
void Blit_DrawRleRows(SpanPainter painter, const RleImage* image, int32_t x, int32_t y);
// The same, cut to the clip rectangle as well.
void Blit_DrawRleClipped(SpanPainter painter, const RleImage* image, const ClipRect& clip, int32_t x,
                         int32_t y);
