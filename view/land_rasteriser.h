#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

#include <array>
#include <cstdint>
#include <span>

// One row of the flat land diamond as it is drawn: where its pixels start in the record, its first
// column, its pixel count and its end column.
struct LandDiamondRow {
    int32_t offset = 0;
    int32_t first = 0;
    int32_t count = 0;
    int32_t end = 0;
};

// The lower half is drawn one pixel narrower on each side than it is stored, and its last row not
// at all, so neighbouring diamonds meet without overlapping.
inline constexpr std::array<LandDiamondRow, 44> LandDiamondRows = [] {
    std::array<LandDiamondRow, 44> rows{};
    int32_t stored = 0;
    for (int32_t r = 0; r < 44; ++r) {
        LandDiamondRow& row = rows[static_cast<size_t>(r)];
        if (r < 22) {
            row = {stored, 21 - r, 2 * (r + 1), 0};
            stored += 2 * (r + 1);
        } else {
            row = {stored + 1, r - 21, 86 - 2 * r, 0};
            stored += 88 - 2 * r;
        }
        row.end = row.first + row.count;
    }
    return rows;
}();

// Draws the 44 x 44 diamond of a land id with its top-left corner at view pixel (x, y) through the
// painter, cut to its clip and to the clip (view pixels). The grey form draws every pixel through
// the grey ramp.
void DrawFlatLandTile(const Painter& target, int32_t landId, int32_t x, int32_t y, const Rect& clip);
void DrawFlatLandTileGrey(const Painter& target, int32_t landId, int32_t x, int32_t y, const Rect& clip);

// A corner of a stretched tile in view pixels, with its corner number 1 (top) to 4 (left), which
// chooses its texture coordinates.
struct TriangleVertex {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t corner = 1;
};

// Draws a textured, per-vertex lit triangle in 20.12 fixed point. The texture is a square of
// 64 (size value 0) or 128 (size value 1) pixels on a side; lights run 0 (none) to 15. Nothing is
// drawn for another size value or a texture shorter than its square. The grey form draws each texel
// through the grey ramp and one more pixel at the right of each row.
void DrawTexturedTriangle(const Painter& target, std::span<const uint16_t> texture, int32_t sizeValue,
                          const std::array<TriangleVertex, 3>& vertices, const std::array<int32_t, 3>& lights,
                          const Rect& clip);
void DrawTexturedTriangleGrey(const Painter& target, std::span<const uint16_t> texture, int32_t sizeValue,
                              const std::array<TriangleVertex, 3>& vertices,
                              const std::array<int32_t, 3>& lights, const Rect& clip);
