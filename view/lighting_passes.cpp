#include "view/lighting_passes.h"

#include "display/screen_buffer.h"
#include "display/screen_ring.h"
#include "gfx/light_scale_table.h"
#include "view/lighting.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t BlockWidth = 64;
constexpr int32_t BlockHeight = 48;

// The tables the coloured rules take their subtrahends from, by picture value 0..31.
constexpr std::array<uint8_t, 32> T0{0,  1,  2,  4,  6,  8,  11, 14, 17, 20, 23, 26, 29, 30, 31, 31,
                                     31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31, 31};
constexpr std::array<uint8_t, 32> T1{0, 0, 0, 0, 0, 0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,
                                     5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 19, 21, 23, 25, 27};
constexpr std::array<uint8_t, 32> T2{0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                     1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28};
constexpr std::array<uint8_t, 32> T3{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

struct Block {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

uint8_t Lowered(int32_t level, int32_t amount) {
    return static_cast<uint8_t>(std::clamp(level - amount, 0, 31));
}

// What one picture value takes from the red, green and blue levels under a light colour. The
// values of the table rules are clamped into the tables.
std::array<int32_t, 3> ColourAmounts(int32_t colour, int32_t v) {
    const auto at = [v](const std::array<uint8_t, 32>& table) {
        return int32_t{table[static_cast<size_t>(std::clamp(v, 0, 31))]};
    };
    switch (colour) {
    case 62:
        return {at(T1), at(T1), at(T1)};
    case 2:
        return {v >> 1, v >> 1, v};
    case 1:
        return {0, at(T2), 0};
    case 6:
        return {at(T3), 0, at(T2)};
    case 30:
        return {at(T0), at(T0) >> 1, 0};
    case 31:
        return {at(T2), at(T2) >> 1, 0};
    case 40:
        return {v, 0, 0};
    case 60:
        return {at(T2), at(T2), 0};
    case 61:
        return {at(T1), at(T1), 0};
    default:
        return {v, v, v};
    }
}

// Calls visit(pixels, count, viewX) for each piece of view row y from x0 to x1 in the ring.
template <typename Visit> void ForViewRow(int32_t y, int32_t x0, int32_t x1, Visit&& visit) {
    ScreenBufferState& buffer = ScreenBuffer();
    const int64_t size = buffer.PixelCount();
    if (size == 0 || x1 <= x0) {
        return;
    }
    int64_t start = ((ScreenRingStart + int64_t{y} * buffer.width + x0) % size + size) % size;
    int64_t count = x1 - x0;
    int32_t x = x0;
    while (count > 0) {
        const int64_t piece = std::min(count, size - start);
        visit(buffer.pixels.data() + start, static_cast<int32_t>(piece), x);
        x += static_cast<int32_t>(piece);
        count -= piece;
        start = 0;
    }
}

// Each light of the list that reaches the block, as (placement, picture, colour).
template <typename Apply> void ForBlockLights(const Block& block, bool coloured, Apply&& apply) {
    for (StaticObject* entry = TheWorldModel().lightSources.Front(); entry != nullptr;
         entry = LightSourceList::Next(*entry)) {
        LightPlacement placement;
        LightImage image;
        if (!PlaceLight(*entry, coloured, placement) || !FindLightImage(placement.id, image) ||
            IsLightBlocked(*placement.anchor)) {
            continue;
        }
        if (placement.left + image.width <= block.left || placement.top + image.height <= block.top ||
            placement.left >= block.left + block.width || placement.top >= block.top + block.height) {
            continue;
        }
        apply(placement, image, coloured ? LightColourOfGraphic(entry->graphic) : 0);
    }
}

struct Overlap {
    int32_t x0, y0, x1, y1;
};

Overlap OverlapOf(const Block& block, const LightPlacement& placement, const LightImage& image) {
    return {std::max(block.left, placement.left), std::max(block.top, placement.top),
            std::min(block.left + block.width, placement.left + image.width),
            std::min(block.top + block.height, placement.top + image.height)};
}

uint16_t Pack(uint32_t red, uint32_t green, uint32_t blue, bool rgb565) {
    return rgb565 ? static_cast<uint16_t>(red << 11 | green << 6 | blue)
                  : static_cast<uint16_t>(red << 10 | green << 5 | blue);
}

void MonoBlock(const Block& block, bool rgb565) {
    std::array<uint8_t, BlockWidth * BlockHeight> levels;
    levels.fill(static_cast<uint8_t>(AmbientLightLevel(false)));
    ForBlockLights(block, false, [&](const LightPlacement& placement, const LightImage& image, int32_t) {
        const Overlap o = OverlapOf(block, placement, image);
        for (int32_t row = o.y0; row < o.y1; ++row) {
            const int8_t* values = image.values + (row - placement.top) * image.width - placement.left;
            uint8_t* line = levels.data() + (row - block.top) * block.width - block.left;
            for (int32_t col = o.x0; col < o.x1; ++col) {
                line[col] = Lowered(line[col], values[col]);
            }
        }
    });
    for (int32_t row = 0; row < block.height; ++row) {
        const uint8_t* line = levels.data() + row * block.width;
        ForViewRow(block.top + row, block.left, block.left + block.width,
                   [&](uint16_t* pixels, int32_t count, int32_t x) {
                       const uint8_t* level = line + (x - block.left);
                       for (int32_t i = 0; i < count; ++i) {
                           const uint32_t p = pixels[i];
                           const auto& scale = LightScaleTable[level[i]];
                           pixels[i] =
                               Pack(scale[(p >> 10) & 31], scale[(p >> 5) & 31], scale[p & 31], rgb565);
                       }
                   });
    }
}

void ColouredBlock(const Block& block, bool rgb565) {
    std::array<uint8_t, BlockWidth * BlockHeight * 3> levels;
    levels.fill(static_cast<uint8_t>(AmbientLightLevel(true)));
    ForBlockLights(
        block, true, [&](const LightPlacement& placement, const LightImage& image, int32_t colour) {
            const Overlap o = OverlapOf(block, placement, image);
            for (int32_t row = o.y0; row < o.y1; ++row) {
                const int8_t* values = image.values + (row - placement.top) * image.width - placement.left;
                uint8_t* line = levels.data() + ((row - block.top) * block.width - block.left) * 3;
                for (int32_t col = o.x0; col < o.x1; ++col) {
                    const std::array<int32_t, 3> amounts = ColourAmounts(colour, values[col]);
                    uint8_t* pixel = line + col * 3;
                    for (size_t channel = 0; channel < 3; ++channel) {
                        pixel[channel] = Lowered(pixel[channel], amounts[channel]);
                    }
                }
            }
        });
    for (int32_t row = 0; row < block.height; ++row) {
        const uint8_t* line = levels.data() + row * block.width * 3;
        ForViewRow(block.top + row, block.left, block.left + block.width,
                   [&](uint16_t* pixels, int32_t count, int32_t x) {
                       const uint8_t* level = line + (x - block.left) * 3;
                       for (int32_t i = 0; i < count; ++i, level += 3) {
                           const uint32_t p = pixels[i];
                           pixels[i] = Pack(LightScaleTable[level[0]][(p >> 10) & 31],
                                            LightScaleTable[level[1]][(p >> 5) & 31],
                                            LightScaleTable[level[2]][p & 31], rgb565);
                       }
                   });
    }
}

template <typename Light> void LightRect(const Rect& rect, Light&& light) {
    if (rect.IsEmpty() || !ScreenBuffer().Exists()) {
        return;
    }
    const bool rgb565 = ScreenBuffer().layout == PixelLayout::Rgb565;
    for (int32_t top = rect.top; top < rect.bottom; top += BlockHeight) {
        for (int32_t left = rect.left; left < rect.right; left += BlockWidth) {
            light(Block{left, top, std::min(BlockWidth, rect.right - left),
                        std::min(BlockHeight, rect.bottom - top)},
                  rgb565);
        }
    }
}

} // namespace

void MonoLightingPass(const Rect& rect) {
    LightRect(rect, MonoBlock);
}

void ColouredLightingPass(const Rect& rect) {
    LightRect(rect, ColouredBlock);
}
