#pragma once

#include "gfx/geometry.h"
#include "gfx/painter.h"

#include <array>
#include <cstdint>
#include <span>

// Bits of the hue word of a frame draw besides the hue number (bits 0 to 13).
inline constexpr uint32_t HueWordDarken = 0x4000;
inline constexpr uint32_t HueWordPartial = 0x8000;
inline constexpr uint32_t HueWordNumberMask = 0x3FFF;

// Shade (c >> 10) of hue number h (counted from 1): the red channel chooses the shade.
uint16_t HueColour(int32_t hueNumber, uint16_t colour);

// How a facing direction (0..7, clockwise from north) is drawn: the stored direction and whether the
// stored frames are mirrored.
struct StoredDirection {
    int32_t direction = 0;
    bool mirrored = false;
};
StoredDirection StoredDirectionOf(int32_t facing);

// Draws a frame with its reference point at world pixel (x, y) through the painter, cut to its clip
// and to the clip (view pixels). Runs are read only as far as the span reaches.
void DrawAnimationFrame(const Painter& target, bool mirrored, uint32_t hueWord, int32_t x, int32_t y,
                        const Rect& clip, const std::array<uint16_t, 256>& palette,
                        std::span<const uint8_t> runs);
// The frame's shadow: half its height, slanted, each covered pixel halved.
void DrawAnimationShadow(const Painter& target, bool mirrored, int32_t x, int32_t y, const Rect& clip,
                         std::span<const uint8_t> runs);
// Whether the frame drawn with its reference point at (referenceX, referenceY) covers (x, y).
bool HitTestAnimationFrame(int32_t x, int32_t y, bool mirrored, int32_t referenceX, int32_t referenceY,
                           std::span<const uint8_t> runs);
