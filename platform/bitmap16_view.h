#pragma once

#include "platform/geometry.h"
#include "platform/pixel_layout.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

// A 16-bit picture that someone else owns: width x height pixels whose rows start stride pixels
// apart, in one pixel layout. A view never allocates and lives no longer than the pixels it shows.
template <typename Pixel> struct BasicBitmap16View {
    Pixel* pixels = nullptr;
    int32_t width = 0, height = 0;
    int32_t stride = 0;
    PixelLayout layout = PixelLayout::Rgb555;

    bool IsEmpty() const { return pixels == nullptr || width <= 0 || height <= 0; }
    Rect Bounds() const { return IsEmpty() ? Rect{} : Rect{0, 0, width, height}; }
    Pixel* Row(int32_t y) const { return pixels + static_cast<ptrdiff_t>(y) * stride; }

    // The part of the view inside rect, as a view of its own whose (0, 0) is the part's top-left;
    // empty when no pixel of the view lies inside.
    BasicBitmap16View Area(const Rect& rect) const {
        const Rect inside = Intersect(rect, Bounds());
        if (inside.IsEmpty()) {
            return {nullptr, 0, 0, stride, layout};
        }
        return {Row(inside.top) + inside.left, inside.Width(), inside.Height(), stride, layout};
    }

    operator BasicBitmap16View<const Pixel>() const requires(!std::is_const_v<Pixel>) {
        return {pixels, width, height, stride, layout};
    }
};

using Bitmap16View = BasicBitmap16View<uint16_t>;
using ConstBitmap16View = BasicBitmap16View<const uint16_t>;

// Copies the pixels the two views have in common from their top-left corners on.
void CopyPixels(const Bitmap16View& destination, const ConstBitmap16View& source);

} // namespace platform
