#include "gfx/rle_drawing.h"

#include "gfx/painter_state.h"

#include <algorithm>

void Blit_SetTarget(std::span<uint16_t> pixels, int32_t pitch) {
    PainterTargetState& target = ThePainterState().PainterTarget;
    target.pixels = pixels.data();
    target.pitch = std::max(pitch, 0);
    target.rows = pitch > 0 ? static_cast<int32_t>(pixels.size() / static_cast<size_t>(pitch)) : 0;
}

void Blit_DrawRleRows(SpanPainter painter, const RleImage* image, int32_t x, int32_t y) {
    const PainterTargetState& target = ThePainterState().PainterTarget;
    Blit_DrawRleClipped(painter, image, {0, 0, target.pitch, target.rows}, x, y);
}

void Blit_DrawRleClipped(SpanPainter painter, const RleImage* image, const ClipRect& clip, int32_t x,
                         int32_t y) {
    const PainterTargetState& target = ThePainterState().PainterTarget;
    if (image == nullptr || target.pixels == nullptr) {
        return;
    }
    // Working in 64 bits keeps far-away positions from wrapping around into the picture.
    const int64_t left = std::max<int64_t>(clip.left, 0);
    const int64_t top = std::max<int64_t>(clip.top, 0);
    const int64_t right = std::min<int64_t>(clip.right, target.pitch);
    const int64_t bottom = std::min<int64_t>(clip.bottom, target.rows);
    const int64_t width = image->Width();
    const int64_t height = image->Height();

    const int64_t firstColumn = left > x ? left - x : 0;
    const int64_t endColumn = right < x + width ? right - x : width;
    if (firstColumn >= endColumn) {
        return;
    }
    const int64_t firstRow = top > y ? top - y : 0;
    const int64_t endRow = bottom < y + height ? bottom - y : height;
    if (firstRow >= endRow) {
        return;
    }

    for (int64_t row = firstRow; row < endRow; ++row) {
        // x + a painted column always lies inside the target row.
        const int64_t rowStart = (y + row) * target.pitch + x;
        RleImage::RowRuns runs = image->Row(static_cast<int32_t>(row));
        RleImage::Run run;
        int64_t column = 0;
        while (runs.Next(run)) {
            column += run.skip;
            const int64_t runEnd = column + run.count;
            const int64_t paintFrom = std::max(column, firstColumn);
            const int64_t paintTo = std::min(runEnd, endColumn);
            if (paintTo > paintFrom) {
                painter(target.pixels + rowStart + paintFrom, run.pixels + (paintFrom - column),
                        static_cast<int32_t>(paintTo - paintFrom));
            }
            column = runEnd;
            if (column >= endColumn) {
                break;
            }
        }
    }
}
