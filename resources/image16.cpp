/*
 * Draws filled rectangles and lines into 16-bit pictures. The three line primitives share
 * WalkLine(), which produces the points, and differ only in what they do with each pixel. The
 * painter forms do the work; the forms that take an Image16 wrap its view in a temporary Painter
 * and call them. The blend colour of the picture form is shared state, so SetBlendColour() has to
 * come before BlendLine().
 */
#include "resources/image16.h"

#include "gfx/painter.h"
#include "gfx/painter_state.h"
#include "gfx/pixel_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Calls plot(x, y) for every point of the line.
template <typename Plot> void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot&& plot) {
    // The differences are taken in 64 bits, because two distant 32-bit ends would overflow an
    // int32_t.
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    // Handles straight lines and a single point, for which steps is 0 and one pixel is plotted.
    // Past this branch steps is above 0, so the division for the slope is valid.
    if (dx == 0 || dy == 0) {
        const int64_t stepX = dx == 0 ? 0 : (dx > 0 ? 1 : -1);
        const int64_t stepY = dy == 0 ? 0 : (dy > 0 ? 1 : -1);
        for (int64_t i = 0; i <= steps; ++i) {
            plot(x0 + stepX * i, y0 + stepY * i);
        }
        return;
    }
    // 16.16 fixed point on the shorter axis, rounded to the nearest pixel.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const int64_t slope = ((alongX ? dy : dx) * 65536) / steps;
    // The added 0x8000 is half a pixel. From (0,0) to (4,2) the slope is 32768 and minor starts at
    // 32768, so y runs 0, 1, 1, 2, 2.
    int64_t minor = (static_cast<int64_t>(alongX ? y0 : x0) << 16) + 0x8000;
    const int64_t major = alongX ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    for (int64_t i = 0; i <= steps; ++i) {
        const int64_t m = minor >> 16;
        if (alongX) {
            plot(x0 + major * i, m);
        } else {
            plot(m, y0 + major * i);
        }
        minor += slope;
    }
}

} // namespace

void Image16::FillRect(Painter& painter, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       uint16_t colour) {
    // Columns are filled in pairs from an even one. Left 3 and right 6 give 2 pairs from column 2,
    // so columns 2 to 5 are filled; left and right both 3 give no pair and fill nothing.
    const int64_t pairs = (static_cast<int64_t>(right) - left + 1) / 2;
    const int64_t firstColumn = static_cast<int64_t>(left) & ~int64_t{1};
    const int64_t endColumn = firstColumn + 2 * pairs;
    const int64_t endRow = static_cast<int64_t>(bottom) + 1;
    // Cut to the painter's clip first, so that the rectangle fits 32 bits.
    const Rect& clip = painter.Clip();
    // std::clamp needs its low bound not to pass its high one, which an empty clip may not
    // guarantee.
    if (clip.IsEmpty()) {
        return;
    }
    // A rectangle wholly to one side of the clip collapses onto its edge and gets zero width or
    // height.
    painter.FillRect({static_cast<int32_t>(std::clamp<int64_t>(firstColumn, clip.left, clip.right)),
                      static_cast<int32_t>(std::clamp<int64_t>(top, clip.top, clip.bottom)),
                      static_cast<int32_t>(std::clamp<int64_t>(endColumn, clip.left, clip.right)),
                      static_cast<int32_t>(std::clamp<int64_t>(endRow, clip.top, clip.bottom))},
                     colour);
}

void Image16::DrawLine(Painter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (uint16_t* pixel = painter.PixelAt(x, y)) {
            *pixel = colour;
        }
    });
}

void Image16::BlendLine(Painter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour) {
    // The colour is halved once for the whole line. Both halves are at most 0x7FFF, so their sum
    // fits 16 bits.
    const auto half = static_cast<uint16_t>((colour >> 1) & (HalfMask >> 1));
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (uint16_t* pixel = painter.PixelAt(x, y)) {
            *pixel = static_cast<uint16_t>(half + ((HalfMask >> 1) & (*pixel >> 1)));
        }
    });
}

void Image16::CopyLine(Painter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       const ConstBitmap16View& source) {
    // The same coordinates serve both pictures, with no offset. A source pixel of 0 is copied like
    // any other, so it can clear the destination.
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        uint16_t* pixel = painter.PixelAt(x, y);
        // A pixel inside the clip has 32-bit coordinates.
        if (pixel != nullptr && source.Bounds().Contains(static_cast<int32_t>(x), static_cast<int32_t>(y))) {
            *pixel = source.Row(static_cast<int32_t>(y))[x];
        }
    });
}

void Image16::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour,
                       Image16& image) {
    Painter painter(image.View());
    FillRect(painter, left, top, right, bottom, colour);
}

void Image16::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, Image16& image) {
    Painter painter(image.View());
    DrawLine(painter, x0, y0, x1, y1, colour);
}

void Image16::SetBlendColour(uint16_t colour) {
    // Kept in the painter state and not in a picture, so it applies to later blended lines in
    // whichever Image16 they are drawn.
    ThePainterState().LineBlendColour = colour;
}

void Image16::BlendLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& image) {
    Painter painter(image.View());
    BlendLine(painter, x0, y0, x1, y1, ThePainterState().LineBlendColour);
}

void Image16::CopyLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& destination,
                       const Image16& source) {
    Painter painter(destination.View());
    CopyLine(painter, x0, y0, x1, y1, source.View());
}
