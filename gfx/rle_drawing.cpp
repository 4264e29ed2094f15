/*
 * Draws run-length images on the default target, building a temporary Painter for each call so
 * that a clip never carries over to the next.
 */
#include "gfx/rle_drawing.h"

#include "gfx/painter.h"
#include "gfx/painter_state.h"

#include <algorithm>

void Blit_SetTarget(std::span<uint16_t> pixels, int32_t pitch) {
    // A negative pitch becomes 0, giving an empty target without dividing by zero; 1000 pixels at
    // pitch 300 give 3 rows.
    const int32_t width = std::max(pitch, 0);
    const auto rows = width > 0 ? static_cast<int32_t>(pixels.size() / static_cast<size_t>(width)) : 0;
    ThePainterState().PainterTarget = {pixels.data(), width, rows, width, PixelLayout::Rgb555};
}

void Blit_DrawRleRows(SpanPainter painter, const RleImage* image, int32_t x, int32_t y) {
    Painter(ThePainterState().PainterTarget).PaintRle(painter, image, x, y);
}

void Blit_DrawRleClipped(SpanPainter painter, const RleImage* image, const ClipRect& clip, int32_t x,
                         int32_t y) {
    Painter target(ThePainterState().PainterTarget);
    target.SetClip(clip);
    target.PaintRle(painter, image, x, y);
}
