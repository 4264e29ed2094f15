/*
 * Draws land through a painter in two ways: flat tiles are copied row by row from diamond art, and
 * stretched tiles are filled as textured, lit triangles. The triangle path sorts its three corners
 * by row, walks a left and a right edge down the screen together, and fills each row between them
 * with texture coordinates and light stepped in fixed point. Both paths cut to the clip before
 * they touch pixels. A template flag picks the colour or the grey form at compile time, and
 * nothing is kept between calls.
 */
#include "view/land_rasteriser.h"

#include "gfx/grey_ramp.h"
#include "gfx/light_scale_table.h"
#include "view/art_lookup.h"

#include <algorithm>

namespace {

constexpr int32_t DiamondSize = 44;
// One whole unit in 20.12 fixed point; shifting right by 12 gives back the whole part, rounded
// towards minus infinity.
constexpr int32_t One = 1 << 12;

template <bool Grey>
void DrawDiamond(const Painter& target, int32_t landId, int32_t x, int32_t y, const Rect& clip) {
    const LandArt* art = GetLandArtOrDefault(landId);
    if (art == nullptr) {
        return;
    }
    const Painter painter = target.ClippedTo(clip);
    const Rect& cut = painter.Clip();
    // The clip is turned into columns and rows of the diamond itself, so the loop can compare it
    // directly with the row table.
    const int32_t c0 = std::max(cut.left - x, 0);
    const int32_t c1 = std::min(cut.right - x, DiamondSize);
    if (c0 >= c1) {
        return;
    }
    const int32_t r0 = std::max(cut.top - y, 0);
    // The bound is at most 43, which leaves out the last row. A clip that ends at y + 10 gives 10,
    // and one that ends above y gives a negative bound, so the loop does not run.
    const int32_t r1 = cut.bottom < y + DiamondSize ? cut.bottom - y : DiamondSize - 1;
    for (int32_t r = r0; r < r1; ++r) {
        const LandDiamondRow& row = LandDiamondRows[static_cast<size_t>(r)];
        const int32_t start = std::max(c0, row.first);
        const int32_t count = std::min(row.end, c1) - start;
        if (count <= 0) {
            continue;
        }
        // Columns cut off at the left must be skipped in the source too. Row 30 starts at column
        // 9, so with c0 = 12 the copy begins 3 pixels into the stored row.
        const uint16_t* source = art->data() + row.offset + (start - row.first);
        uint16_t* out = painter.PixelAt(x + start, y + r);
        if constexpr (Grey) {
            for (int32_t i = 0; i < count; ++i) {
                // The mask drops the top bit, so the index stays within 15 bits.
                out[i] = GreyRamp[source[i] & 0x7FFF];
            }
        } else {
            std::copy_n(source, count, out);
        }
    }
}

// The texture coordinate of a corner (1 top, 2 right, 3 bottom, 4 left) in a texture of that size.
void CornerTexel(uint8_t corner, int32_t size, int32_t& u, int32_t& v) {
    // Corners map to the last texel, not to the size: in a 64 texture, corner 3 is (63, 63), which
    // keeps the lookup inside the square.
    const int32_t last = size - 1;
    switch (corner) {
    case 2:
        u = last, v = 0;
        break;
    case 3:
        u = last, v = last;
        break;
    case 4:
        u = 0, v = last;
        break;
    default:
        u = 0, v = 0;
        break;
    }
}

// x, u, v and light of one edge in 20.12, with their steps per row.
struct Edge {
    int32_t x = 0, u = 0, v = 0, light = 0;
    int32_t dx = 0, du = 0, dv = 0, dlight = 0;

    void Advance() {
        x += dx;
        u += du;
        v += dv;
        light += dlight;
    }
};

struct Corner {
    int32_t x = 0, y = 0, u = 0, v = 0, light = 0;
};

// Needs to.y greater than from.y, since every step is divided by the row count. Going from x 10 to
// x 20 over 4 rows gives dx = 40960 / 4 = 10240, or 2.5 pixels a row. A left edge starts one pixel
// early, so in the colour form two triangles that share an edge overlap by a pixel instead of
// leaving a gap.
Edge MakeEdge(const Corner& from, const Corner& to, bool left) {
    const int32_t rows = to.y - from.y;
    Edge edge;
    edge.x = (from.x << 12) - (left ? One : 0);
    edge.u = from.u << 12;
    edge.v = from.v << 12;
    edge.light = from.light << 12;
    edge.dx = ((to.x - from.x) << 12) / rows;
    edge.du = ((to.u - from.u) << 12) / rows;
    edge.dv = ((to.v - from.v) << 12) / rows;
    edge.dlight = ((to.light - from.light) << 12) / rows;
    return edge;
}

// Whether the edge from the top vertex to the middle one is the left edge.
bool MiddleEdgeIsLeft(const Corner& top, const Corner& middle, const Corner& bottom) {
    if (top.x == bottom.x) {
        return middle.x <= top.x;
    }
    if (top.x == middle.x) {
        return top.x < bottom.x;
    }
    if (middle.y == bottom.y) {
        return bottom.x >= middle.x;
    }
    const int32_t middleSlope = ((middle.x - top.x) << 12) / (middle.y - top.y);
    const int32_t longSlope = ((bottom.x - top.x) << 12) / (bottom.y - top.y);
    return longSlope >= middleSlope;
}

template <bool Grey>
void DrawRow(uint16_t* atClipLeft, int32_t y, const Edge& left, const Edge& right, const Rect& clip,
             std::span<const uint16_t> texture, int32_t rowShift) {
    if (y < clip.top || y >= clip.bottom) {
        return;
    }
    const int32_t xl = left.x >> 12;
    const int32_t xr = right.x >> 12;
    const int32_t width = xr - xl + 1;
    if (width <= 0) {
        return;
    }
    // One truncated reciprocal serves all three steps, so a row can stop short of its right-hand
    // value. For width 44 it is 93; u running from 0 to texel 63 then steps by 5859 and reaches
    // only texel 61 after 43 steps.
    const int64_t perPixel = One / width;
    const auto stepOf = [perPixel](int32_t from, int32_t to) {
        return static_cast<int32_t>((static_cast<int64_t>(to - from) * perPixel) >> 12);
    };
    const int32_t du = stepOf(left.u, right.u);
    const int32_t dv = stepOf(left.v, right.v);
    const int32_t dlight = stepOf(left.light, right.light);
    // The end is exclusive: the colour form leaves out column xr, while the grey form draws it.
    const int32_t end = std::min(Grey ? xr + 1 : xr, clip.right);
    const int32_t start = std::max(xl, clip.left);
    // Pixels cut off at the left still count for texture and light, so a clipped row shows the
    // same texels as an unclipped one.
    const int32_t skipped = start - xl;
    int32_t u = left.u + skipped * du;
    int32_t v = left.v + skipped * dv;
    int32_t light = left.light + skipped * dlight;
    const int32_t last = (1 << rowShift) - 1;
    const int32_t count = end - start;
    if (count <= 0) {
        return;
    }
    // A step rounded down can take a value just below its smaller end; it never reads outside. The
    // values run in a straight line, so when both ends lie inside their range every one does, and
    // the row is drawn without clamping each pixel.
    const auto inside = [count](int32_t from, int32_t step, int32_t top) {
        const int64_t to = int64_t{from} + int64_t{step} * (count - 1);
        return std::min<int64_t>(from, to) >= 0 && (std::max<int64_t>(from, to) >> 12) <= top;
    };
    // The row pointer stands for column clip.left, not column 0, so the offset is taken from
    // there.
    uint16_t* out = atClipLeft + (start - clip.left);
    const uint16_t* texels = texture.data();
    if (inside(u, du, last) && inside(v, dv, last) && inside(light, dlight, 31)) {
        for (int32_t i = 0; i < count; ++i) {
            uint16_t texel = texels[((v >> 12) << rowShift) + (u >> 12)];
            if constexpr (Grey) {
                texel = GreyRamp[texel & 0x7FFF];
            }
            out[i] = ScalePixelByLight(texel, light >> 12);
            u += du;
            v += dv;
            light += dlight;
        }
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t tu = std::clamp(u >> 12, 0, last);
        const int32_t tv = std::clamp(v >> 12, 0, last);
        uint16_t texel = texels[(tv << rowShift) + tu];
        if constexpr (Grey) {
            texel = GreyRamp[texel & 0x7FFF];
        }
        out[i] = ScalePixelByLight(texel, std::clamp(light >> 12, 0, 31));
        u += du;
        v += dv;
        light += dlight;
    }
}

template <bool Grey>
void RasteriseTriangle(const Painter& target, std::span<const uint16_t> texture, int32_t sizeValue,
                       const std::array<TriangleVertex, 3>& vertices, const std::array<int32_t, 3>& lights,
                       const Rect& clip) {
    if (sizeValue != 0 && sizeValue != 1) {
        return;
    }
    // The shift doubles as the row stride: texel (u, v) lies at (v << 6) + u in a 64 texture and
    // (v << 7) + u in a 128 one.
    const int32_t rowShift = sizeValue == 0 ? 6 : 7;
    const int32_t size = 1 << rowShift;
    if (texture.size() < static_cast<size_t>(size) * static_cast<size_t>(size)) {
        return;
    }
    const Rect cut = Intersect(clip, target.Clip());
    if (cut.IsEmpty()) {
        return;
    }
    std::array<Corner, 3> corners;
    for (size_t i = 0; i < 3; ++i) {
        corners[i] = {vertices[i].x, vertices[i].y, 0, 0, lights[i]};
        CornerTexel(vertices[i].corner, size, corners[i].u, corners[i].v);
    }
    size_t topIndex = 0;
    size_t bottomIndex = 0;
    for (size_t i = 1; i < 3; ++i) {
        if (corners[i].y < corners[topIndex].y) {
            topIndex = i;
        }
        if (corners[i].y > corners[bottomIndex].y) {
            bottomIndex = i;
        }
    }
    // All three corners are on one row, so there is no area and the edges would divide by zero.
    // Past this test the top and bottom indices differ.
    if (corners[topIndex].y == corners[bottomIndex].y) {
        return;
    }
    // The indices 0, 1 and 2 add up to 3, so the remaining one is the middle: top 2 and bottom 0
    // leave 1.
    const size_t middleIndex = 3 - topIndex - bottomIndex;
    const Corner& top = corners[topIndex];
    const Corner& middle = corners[middleIndex];
    const Corner& bottom = corners[bottomIndex];

    Edge left;
    Edge right;
    // Which edge ends at the middle vertex and is restarted from there: 0 none, 1 left, 2 right.
    int restarts = 0;
    // With a flat top both edges run straight to the bottom vertex and neither is restarted.
    if (middle.y == top.y) {
        const bool middleLeft = middle.x <= top.x;
        left = MakeEdge(middleLeft ? middle : top, bottom, true);
        right = MakeEdge(middleLeft ? top : middle, bottom, false);
    } else if (MiddleEdgeIsLeft(top, middle, bottom)) {
        left = MakeEdge(top, middle, true);
        right = MakeEdge(top, bottom, false);
        restarts = 1;
    } else {
        left = MakeEdge(top, bottom, true);
        right = MakeEdge(top, middle, false);
        restarts = 2;
    }
    for (int32_t y = top.y; y <= bottom.y; ++y) {
        // Rows outside the cut are not drawn and no pixel address is asked for them, but the edges
        // must still advance below, or the visible rows would start from the wrong place.
        if (y >= cut.top && y < cut.bottom) {
            DrawRow<Grey>(target.PixelAt(cut.left, y), y, left, right, cut, texture, rowShift);
        }
        // The middle row has just been drawn with the edge that ends there. A flat bottom is left
        // out because an edge from middle to bottom would have no rows to divide by.
        if (restarts != 0 && y == middle.y && middle.y < bottom.y) {
            Edge& restarted = restarts == 1 ? left : right;
            restarted = MakeEdge(middle, bottom, restarts == 1);
            // The new edge starts on the middle row, already drawn, so it moves one row on to stay
            // level with the other edge.
            restarted.Advance();
            (restarts == 1 ? right : left).Advance();
        } else {
            left.Advance();
            right.Advance();
        }
    }
}

} // namespace

void DrawFlatLandTile(const Painter& target, int32_t landId, int32_t x, int32_t y, const Rect& clip) {
    DrawDiamond<false>(target, landId, x, y, clip);
}

void DrawFlatLandTileGrey(const Painter& target, int32_t landId, int32_t x, int32_t y, const Rect& clip) {
    DrawDiamond<true>(target, landId, x, y, clip);
}

void DrawTexturedTriangle(const Painter& target, std::span<const uint16_t> texture, int32_t sizeValue,
                          const std::array<TriangleVertex, 3>& vertices, const std::array<int32_t, 3>& lights,
                          const Rect& clip) {
    RasteriseTriangle<false>(target, texture, sizeValue, vertices, lights, clip);
}

void DrawTexturedTriangleGrey(const Painter& target, std::span<const uint16_t> texture, int32_t sizeValue,
                              const std::array<TriangleVertex, 3>& vertices,
                              const std::array<int32_t, 3>& lights, const Rect& clip) {
    RasteriseTriangle<true>(target, texture, sizeValue, vertices, lights, clip);
}
