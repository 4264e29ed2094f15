#include "resources/image16.h"

#include "gfx/pixel_layout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

uint16_t BlendHalfColour = 0;

uint16_t* PixelPointer(Image16& image, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return nullptr;
    }
    return &image.pixels[static_cast<size_t>(y) * image.width + static_cast<size_t>(x)];
}

// Calls plot(x, y) for every point of the line.
template <typename Plot> void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot&& plot) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    const int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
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

int32_t Narrow(int64_t value) {
    return value < INT32_MIN || value > INT32_MAX ? -1 : static_cast<int32_t>(value);
}

} // namespace

void Image16::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour,
                       Image16& image) {
    const int64_t pairs = (static_cast<int64_t>(right) - left + 1) / 2;
    const int64_t firstColumn = std::max<int64_t>(static_cast<int64_t>(left) & ~int64_t{1}, 0);
    const int64_t endColumn =
        std::min<int64_t>((static_cast<int64_t>(left) & ~int64_t{1}) + 2 * pairs, image.width);
    const int64_t endRow = std::min<int64_t>(static_cast<int64_t>(bottom) + 1, image.height);
    for (int64_t y = std::max<int64_t>(top, 0); y < endRow; ++y) {
        uint16_t* row = image.pixels.data() + y * image.width;
        for (int64_t x = firstColumn; x < endColumn; ++x) {
            row[x] = colour;
        }
    }
}

void Image16::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, Image16& image) {
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (uint16_t* pixel = PixelPointer(image, Narrow(x), Narrow(y))) {
            *pixel = colour;
        }
    });
}

void Image16::SetBlendColour(uint16_t colour) {
    BlendHalfColour = static_cast<uint16_t>((colour >> 1) & (HalfMask >> 1));
}

void Image16::BlendLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& image) {
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        if (uint16_t* pixel = PixelPointer(image, Narrow(x), Narrow(y))) {
            *pixel = static_cast<uint16_t>(BlendHalfColour + ((HalfMask >> 1) & (*pixel >> 1)));
        }
    });
}

void Image16::CopyLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& destination,
                       const Image16& source) {
    WalkLine(x0, y0, x1, y1, [&](int64_t x, int64_t y) {
        uint16_t* pixel = PixelPointer(destination, Narrow(x), Narrow(y));
        if (pixel != nullptr && x < source.width && y < source.height) {
            *pixel = source.PixelAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
    });
}
