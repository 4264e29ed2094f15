/*
 * Keeps a painter's clip inside its target, fills rectangles through that clip, and swaps span
 * layouts for a scope.
 */
#include "gfx/painter.h"

#include "gfx/painter_state.h"

#include <algorithm>

// With origin (10, 2) and stride 100 the origin index is 210, which PixelAt subtracts to reach
// pixel 0.
Painter::Painter(const Bitmap16View& target, Point origin)
    : target_(target), origin_(origin), originIndex_(int64_t{origin.y} * target.stride + origin.x),
      clip_(target.Bounds().Translated(origin.x, origin.y)) {
    span_.layout = target.layout;
}

void Painter::SetClip(const Rect& clip) {
    // Cut against the whole target, not the former clip, so a later call can widen it again.
    clip_ = Intersect(clip, target_.Bounds().Translated(origin_.x, origin_.y));
}

int Painter::SelectShadeTable(int mode) {
    span_.shadeTable = ShadeTableForMode(mode).data();
    return mode & 15;
}

void Painter::FillRect(const Rect& rect, uint16_t colour) {
    const Bitmap16View area = TargetArea(rect);
    for (int32_t y = 0; y < area.height; ++y) {
        std::fill_n(area.Row(y), area.width, colour);
    }
}

ScopedPainterLayout::ScopedPainterLayout(Painter& painter, PixelLayout layout)
    : layout_(painter.Span().layout), previous_(layout_) {
    layout_ = layout;
}

ScopedPainterLayout::ScopedPainterLayout(PixelLayout layout)
    : layout_(ThePainterState().PainterLayout), previous_(layout_) {
    layout_ = layout;
}
