#pragma once

#include "gfx/bitmap16_view.h"
#include "gfx/pixel_layout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Painter;

// A 16-bit picture that owns its pixels: width, height and rows of width pixels; 0 is transparent.
// Window layers and rendered texts are such pictures. The primitives never write outside the
// picture, nor, in their painter forms, outside the painter's clip.
struct Image16 {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint16_t> pixels;
    // The layout the pixels are in: that of the screen they are shown on.
    PixelLayout layout = PixelLayout::Rgb555;

    Image16() = default;
    Image16(uint16_t pictureWidth, uint16_t pictureHeight, PixelLayout pictureLayout = PixelLayout::Rgb555)
        : width(pictureWidth), height(pictureHeight),
          pixels(static_cast<size_t>(pictureWidth) * pictureHeight, 0), layout(pictureLayout) {}

    Bitmap16View View() { return {pixels.empty() ? nullptr : pixels.data(), width, height, width, layout}; }
    ConstBitmap16View View() const {
        return {pixels.empty() ? nullptr : pixels.data(), width, height, width, layout};
    }

    // 0 outside the picture.
    uint16_t PixelAt(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    }

    // Rows top to bottom (inclusive), (right - left + 1) / 2 pixel pairs from the pair holding left.
    static void FillRect(Painter& painter, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         uint16_t colour);
    // Both end points included; a slanted line steps along its longer axis.
    static void DrawLine(Painter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    // Every pixel of the line becomes half itself plus half the colour.
    static void BlendLine(Painter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    // Every pixel of the line takes the source's pixel at the same place; none outside the source.
    static void CopyLine(Painter& painter, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         const ConstBitmap16View& source);

    // The same into a whole picture; BlendLine mixes in the colour of the last SetBlendColour.
    static void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour,
                         Image16& image);
    static void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, Image16& image);
    static void SetBlendColour(uint16_t colour);
    static void BlendLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& image);
    static void CopyLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& destination,
                         const Image16& source);
};
