/*
 * Draws run-length pictures turned by an angle of 256 steps to the circle. Each draw unpacks the
 * picture into a shared scratch buffer, then walks the visible destination pixels and maps each
 * one back to a source pixel, which leaves no holes in the turned picture. The public draw
 * functions differ only in the rule that makes the written pixel from the destination and the
 * source. The sine and cosine tables serve both the drawing and the bounding box calculation.
 */
#include "view/rotated_sprites.h"

#include "core/hook_tables.h"
#include "gfx/painter.h"
#include "gfx/painter_hooks.h"
#include "gfx/rle_image.h"
#include "view/blend_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A full turn, taken as 6.28318530718, divided by 256.
constexpr double StepRadians = 0.024543692606171875;

std::array<int32_t, 256> BuildAngleTable(double (*function)(double)) {
    std::array<int32_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        // 65536 stands for 1.0, and the cast drops the fraction: sine entry 32 is 46340.95 before
        // it and 46340 after, entry 160 becomes -46340.
        table[i] = static_cast<int32_t>(function(static_cast<double>(i) * StepRadians) * 65536.0);
    }
    return table;
}

// The picture's pixels row after row, 0 where no run covers them, in one scratch buffer reused by
// every draw: looking each turned pixel up in its row's runs would cost a walk along the row.
struct UnpackedPicture {
    std::vector<uint16_t> pixels;
};

// The returned pointer holds only until the next call, which refills the same buffer.
const uint16_t* UnpackedPixels(const RleImage& picture) {
    std::vector<uint16_t>& pixels = ContextObject<UnpackedPicture>().pixels;
    // Zeroing the whole buffer also wipes the previous picture, so gaps between runs read as
    // transparent.
    pixels.assign(static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height()), 0);
    for (int32_t row = 0; row < picture.Height(); ++row) {
        uint16_t* out = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(picture.Width());
        RleImage::RowRuns runs = picture.Row(row);
        RleImage::Run run;
        int32_t column = 0;
        while (runs.Next(run)) {
            // A skip counts from the end of the previous run: skip 3 with count 4 fills columns 3
            // to 6, and a following skip of 2 starts at column 9.
            column += run.skip;
            std::copy_n(run.pixels, run.count, out + column);
            column += run.count;
        }
    }
    return pixels.data();
}

// The inverse mapping of every visible destination pixel to the picture, with the sine and cosine
// added per pixel and per row; write(destination, source) is called for non-zero source pixels.
template <typename Write>
void DrawTurned(const Painter& target, const RleImage* picture, const Rect& box, int32_t x, int32_t y,
                int32_t angle, const Rect& clip, Write&& write) {
    if (picture == nullptr) {
        return;
    }
    const Painter painter = target.ClippedTo(clip);
    const Rect visible =
        Intersect({x + box.left, y + box.top, x + box.right, y + box.bottom}, painter.Clip());
    if (visible.IsEmpty()) {
        return;
    }
    // The mask wraps any angle into the table: 320 reads entry 64, and -64 reads entry 192.
    const int64_t sine = AngleSine[static_cast<size_t>(angle & 255)];
    const int64_t cosine = AngleCosine[static_cast<size_t>(angle & 255)];
    const int32_t width = picture->Width();
    const int32_t height = picture->Height();
    const uint16_t* pixels = UnpackedPixels(*picture);
    // The picture turns about its halved width and height. The sums are 64-bit because an offset
    // of 32768 times 65536 already overflows 32 bits.
    const int64_t hw = width / 2;
    const int64_t hh = height / 2;
    const int64_t lx = visible.left - x;
    const int64_t ly = visible.top - y;
    // sx = hw + (across >> 16) and sy = hh - (down >> 16) at the row's first pixel.
    int64_t rowAcross = (lx - hw) * cosine - (hh - ly) * sine;
    // At angle 0 the sine is 0 and the cosine 65536, so sx comes out as lx and sy as ly, the
    // upright picture. At angle 64 the middle of the picture's left edge lands above the centre, a
    // quarter turn clockwise.
    int64_t rowDown = (lx - hw) * sine + (hh - ly) * cosine;
    for (int32_t row = visible.top; row < visible.bottom; ++row) {
        uint16_t* out = painter.PixelAt(visible.left, row);
        int64_t across = rowAcross;
        int64_t down = rowDown;
        for (int32_t column = visible.left; column < visible.right; ++column, ++out) {
            const int64_t sx = hw + (across >> 16);
            const int64_t sy = hh - (down >> 16);
            // The box around a turned picture has corners the picture does not reach, so mapped
            // positions can fall outside it. The shift rounds down, so a position just left of
            // column 0 becomes -1 and not 0.
            if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
                const uint16_t source = pixels[sy * width + sx];
                if (source != 0) {
                    *out = write(*out, source);
                }
            }
            across += cosine;
            down += sine;
        }
        // One row down makes hh - ly smaller by one, which adds the sine to across and takes the
        // cosine from down. These are whole-number additions, so no error builds up over the rows.
        rowAcross += sine;
        rowDown -= cosine;
    }
}

} // namespace

const std::array<int32_t, 256> AngleSine = BuildAngleTable(std::sin);
const std::array<int32_t, 256> AngleCosine = BuildAngleTable(std::cos);

void DrawRotated(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x, int32_t y,
                 int32_t angle, const Rect& clip) {
    DrawTurned(painter, picture, box, x, y, angle, clip, [](uint16_t, uint16_t source) { return source; });
}

void DrawRotatedBlended(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x,
                        int32_t y, int32_t angle, const Rect& clip) {
    const uint8_t* table = painter.Span().shadeTable;
    DrawTurned(painter, picture, box, x, y, angle, clip, [table](uint16_t destination, uint16_t source) {
        return BlendPixel(table, destination, source);
    });
}

void DrawRotatedHuedBlended(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x,
                            int32_t y, int32_t angle, const Rect& clip, int32_t hue) {
    const uint8_t* table = painter.Span().shadeTable;
    const uint16_t* ramp = HueRamp(hue);
    DrawTurned(painter, picture, box, x, y, angle, clip,
               [table, ramp](uint16_t destination, uint16_t source) {
                   // The index is bits 5 to 9 of the source: 0x03E0 picks ramp entry 31. A
                   // non-zero source without green, such as 0x001F, is still drawn, with entry 0.
                   return BlendPixel(table, destination, ramp[(source >> 5) & 31]);
               });
}

void DrawRotatedGreyHued(const Painter& painter, const RleImage* picture, const Rect& box, int32_t x,
                         int32_t y, int32_t angle, const Rect& clip, int32_t hue) {
    const uint16_t* ramp = HueRamp(hue);
    DrawTurned(painter, picture, box, x, y, angle, clip,
               [ramp](uint16_t, uint16_t source) { return ramp[BrightnessTable[source]]; });
}

// The edges are turned as points. A rectangle from (0, 0) to (40, 20) at angle 64 keeps its centre
// (20, 10) and becomes (10, -10) to (30, 30), 20 wide and 40 high.
void RotatedRectBounds(int32_t angle, Rect& rect) {
    const int64_t sine = AngleSine[static_cast<size_t>(angle & 255)];
    const int64_t cosine = AngleCosine[static_cast<size_t>(angle & 255)];
    const int64_t cx = rect.left + ((rect.right - rect.left) >> 1);
    const int64_t cy = rect.top + ((rect.bottom - rect.top) >> 1);
    const std::array<std::array<int64_t, 2>, 4> corners = {
        {{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}}};
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const auto& [px, py] : corners) {
        const int64_t tx = cx + (((px - cx) * cosine - (py - cy) * sine) >> 16);
        const int64_t ty = cy - (((py - cy) * cosine + (px - cx) * sine) >> 16);
        left = std::min(left, tx);
        right = std::max(right, tx);
        top = std::min(top, ty);
        bottom = std::max(bottom, ty);
    }
    rect = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)};
}
