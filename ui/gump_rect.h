#pragma once

#include <algorithm>
#include <cstdint>

struct GumpPoint {
    int32_t x = 0, y = 0;
};

// A screen rectangle; right and bottom are exclusive.
struct GumpRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    friend bool operator==(const GumpRect&, const GumpRect&) = default;
};

inline GumpRect Intersect(const GumpRect& a, const GumpRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
