/*
 * Draws interface art straight through a painter: one art repeated over an area, and a frame of
 * nine arts built on that. The frame measures its pieces, then hands each one's area to the
 * tiling.
 */
#include "ui/painted_art_frame.h"

#include <array>

using platform::Rect;
using platform::Size;

Size GumpArtSizeOf(int32_t art) {
    Size size;
    if (!GetGumpArtSize(art, &size.width, &size.height)) {
        return {};
    }
    return size;
}

void TileGumpArt(Painter& painter, int32_t art, const Rect& area, SpanRoutine routine) {
    const Size size = GumpArtSizeOf(art);
    // A zero width or height would keep the loops below from advancing.
    if (size.width <= 0 || size.height <= 0 || area.IsEmpty()) {
        return;
    }
    const Rect clip = painter.Clip();
    // The caller's clip still holds inside the area. Art 32 wide over 0 to 100 starts at 0, 32, 64
    // and 96, the last copy cut at 100.
    painter.SetClip(Intersect(area, clip));
    for (int32_t y = area.top; y < area.bottom; y += size.height) {
        for (int32_t x = area.left; x < area.right; x += size.width) {
            DrawGumpArt(painter, routine, art, x, y);
        }
    }
    painter.SetClip(clip);
}

void PaintNinePieceFrame(Painter& painter, int32_t first, int32_t width, int32_t height,
                         SpanRoutine routine) {
    std::array<Size, 9> sizes;
    for (int32_t i = 0; i < 9; ++i) {
        sizes[static_cast<size_t>(i)] = GumpArtSizeOf(first + i);
    }
    const int32_t leftWidth = sizes[3].width, rightWidth = sizes[5].width;
    const int32_t topHeight = sizes[1].height, bottomHeight = sizes[7].height;
    const auto tile = [&](int32_t piece, const Rect& area) {
        TileGumpArt(painter, first + piece, area, routine);
    };
    // With width 100, a left edge 10 wide and a right edge 12 wide, the centre runs from 10 to 88.
    tile(4, {leftWidth, topHeight, width - rightWidth, height - bottomHeight});
    tile(1, {sizes[0].width, 0, width - sizes[2].width, topHeight});
    tile(7, {sizes[6].width, height - bottomHeight, width - sizes[8].width, height});
    tile(3, {0, sizes[0].height, leftWidth, height - sizes[6].height});
    tile(5, {width - rightWidth, sizes[2].height, width, height - sizes[8].height});
    // An area of the corner's own size takes one copy. Corners come last, so they cover what they
    // overlap.
    tile(0, Rect::At({0, 0}, sizes[0]));
    tile(2, Rect::At({width - sizes[2].width, 0}, sizes[2]));
    tile(6, Rect::At({0, height - sizes[6].height}, sizes[6]));
    tile(8, Rect::At({width - sizes[8].width, height - sizes[8].height}, sizes[8]));
}
