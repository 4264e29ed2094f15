#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 16-bit picture: width, height and rows of width pixels; 0 is transparent. Window layers and
// rendered texts are such pictures. The primitives never write outside the picture.
struct Image16 {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint16_t> pixels;

    Image16() = default;
    Image16(uint16_t pictureWidth, uint16_t pictureHeight)
        : width(pictureWidth), height(pictureHeight),
          pixels(static_cast<size_t>(pictureWidth) * pictureHeight, 0) {}

    // 0 outside the picture.
    uint16_t PixelAt(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    }

    // Rows top to bottom (inclusive), (right - left + 1) / 2 pixel pairs from the pair holding left.
    static void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour,
                         Image16& image);
    // Both end points included; a slanted line steps along its longer axis.
    static void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, Image16& image);
    // The half colour the next BlendLine mixes in.
    static void SetBlendColour(uint16_t colour);
    static void BlendLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& image);
    static void CopyLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Image16& destination,
                         const Image16& source);
};
