#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle of pixels: left and top are inside it, right and bottom are the first columns and rows
// outside it.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    static constexpr Rect At(Point position, Size size) {
        return {position.x, position.y, position.x + size.width, position.y + size.height};
    }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr bool Contains(int32_t x, int32_t y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr bool Contains(Point point) const { return Contains(point.x, point.y); }
    constexpr Rect Translated(int32_t dx, int32_t dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Empty (possibly with right < left) when the two do not overlap.
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace platform
