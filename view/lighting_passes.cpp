#include "view/lighting_passes.h"

#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "view/lighting.h"
#include "world/static_object.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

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

// A level runs 0..31, so an amount past -32 or 32 moves it no further than -32 or 32 does; held
// there, level - amount fits a signed byte and 16 levels are lowered at once.
constexpr int8_t AmountLimit = 32;
using ByteLanes = int8_t __attribute__((vector_size(16)));

ByteLanes Clamped(ByteLanes value, int8_t low, int8_t high) {
    const auto below = value < (ByteLanes{} + low);
    value = (value & ~reinterpret_cast<const ByteLanes&>(below)) |
            ((ByteLanes{} + low) & reinterpret_cast<const ByteLanes&>(below));
    const auto above = value > (ByteLanes{} + high);
    return (value & ~reinterpret_cast<const ByteLanes&>(above)) |
           ((ByteLanes{} + high) & reinterpret_cast<const ByteLanes&>(above));
}

// Each level lowered by its amount (Lowered, pixel by pixel); amounts not yet held to the limit are
// held first.
template <bool HoldAmounts> void LowerLevels(uint8_t* levels, const int8_t* amounts, int32_t count) {
    constexpr int32_t Lanes = sizeof(ByteLanes);
    int32_t i = 0;
    for (; i + Lanes <= count; i += Lanes) {
        ByteLanes level;
        ByteLanes amount;
        std::memcpy(&level, levels + i, sizeof level);
        std::memcpy(&amount, amounts + i, sizeof amount);
        if constexpr (HoldAmounts) {
            amount = Clamped(amount, -AmountLimit, AmountLimit);
        }
        const ByteLanes lowered = Clamped(level - amount, 0, 31);
        std::memcpy(levels + i, &lowered, sizeof lowered);
    }
    for (; i < count; ++i) {
        levels[i] = Lowered(levels[i], amounts[i]);
    }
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
    int64_t start =
        ((TheDisplayGeometry().ScreenRingStart + int64_t{y} * buffer.width + x0) % size + size) % size;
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

// A light that shines in the rectangle being lit: where its picture lies and what it takes from
// each level for every picture value.
struct LightAmounts;
const LightAmounts* AmountsOf(const LightImage& image, int32_t colour);
void ForgetStaleAmounts();

struct ShiningLight {
    int32_t left = 0;
    int32_t top = 0;
    LightImage image;
    int32_t colour = 0;
    // The coloured pass's amounts of this picture in this colour.
    const LightAmounts* amounts = nullptr;
};

struct ShiningLightList {
    std::vector<ShiningLight> lights;
};

std::vector<ShiningLight>& ShiningLights() {
    return ContextObject<ShiningLightList>().lights;
}

// The lights of the list that are neither hidden nor covered and reach the rectangle, found once for
// all its blocks.
void GatherLights(const Rect& rect, bool coloured) {
    std::vector<ShiningLight>& lights = ShiningLights();
    lights.clear();
    if (coloured) {
        ForgetStaleAmounts();
    }
    for (StaticObject* entry = TheWorldModel().lightSources.Front(); entry != nullptr;
         entry = LightSourceList::Next(*entry)) {
        LightPlacement placement;
        ShiningLight light;
        if (!PlaceLight(*entry, coloured, placement) || !FindLightImage(placement.id, light.image)) {
            continue;
        }
        if (placement.left + light.image.width <= rect.left ||
            placement.top + light.image.height <= rect.top || placement.left >= rect.right ||
            placement.top >= rect.bottom || IsLightBlocked(*placement.anchor)) {
            continue;
        }
        light.left = placement.left;
        light.top = placement.top;
        light.colour = coloured ? LightColourOfGraphic(entry->graphic) : 0;
        light.amounts = coloured ? AmountsOf(light.image, light.colour) : nullptr;
        lights.push_back(light);
    }
}

// What a picture value v (as a byte, v + 128) takes from the red, green and blue levels, by colour.
using ColourShares = std::array<std::array<uint8_t, 3>, 256>;
const ColourShares& SharesOf(int32_t colour) {
    static const std::array<ColourShares, 63> tables = [] {
        std::array<ColourShares, 63> built{};
        for (int32_t c = 0; c < 63; ++c) {
            for (int32_t v = -128; v < 128; ++v) {
                const std::array<int32_t, 3> amounts = ColourAmounts(c, v);
                for (size_t channel = 0; channel < 3; ++channel) {
                    // Stored offset by 32 so that negative shares (which raise a level) fit a byte.
                    built[static_cast<size_t>(c)][static_cast<size_t>(v + 128)][channel] =
                        static_cast<uint8_t>(std::clamp(amounts[channel], -32, 223) + 32);
                }
            }
        }
        return built;
    }();
    return tables[static_cast<size_t>(std::clamp(colour, 0, 62))];
}

// Whether any picture value of the colour changes the channel's level.
bool TouchesChannel(int32_t colour, size_t channel) {
    static const std::array<std::array<bool, 3>, 63> touched = [] {
        std::array<std::array<bool, 3>, 63> built{};
        for (int32_t c = 0; c < 63; ++c) {
            for (int32_t v = -128; v < 128; ++v) {
                const std::array<int32_t, 3> amounts = ColourAmounts(c, v);
                for (size_t k = 0; k < 3; ++k) {
                    built[static_cast<size_t>(c)][k] = built[static_cast<size_t>(c)][k] || amounts[k] != 0;
                }
            }
        }
        return built;
    }();
    return touched[static_cast<size_t>(std::clamp(colour, 0, 62))][channel];
}

// What each pixel of a light picture takes from each level in one colour, held to the amount limit;
// no bytes for a channel the colour leaves alone.
struct LightAmounts {
    std::array<std::vector<int8_t>, 3> channels;
};

struct LightAmountsKey {
    const int8_t* values;
    int32_t width;
    int32_t height;
    int32_t colour;
    auto operator<=>(const LightAmountsKey&) const = default;
};

// Worked out once per picture and colour and kept while the light pictures stay the same: the
// per-pixel share lookups then leave the lighting of every frame.
struct LightAmountsCache {
    std::map<LightAmountsKey, LightAmounts> entries;
    uint64_t generation = 0;
    size_t bytes = 0;
};

LightAmountsCache& AmountsCache() {
    static LightAmountsCache cache;
    return cache;
}

// Called before a pass gathers its lights, so no pointer a gathered light holds is ever dropped.
void ForgetStaleAmounts() {
    constexpr size_t MostBytes = size_t{16} << 20;
    LightAmountsCache& cache = AmountsCache();
    if (cache.generation != LightFilesGeneration() || cache.bytes > MostBytes) {
        cache.entries.clear();
        cache.bytes = 0;
        cache.generation = LightFilesGeneration();
    }
}

const LightAmounts* AmountsOf(const LightImage& image, int32_t colour) {
    LightAmountsCache& cache = AmountsCache();
    const auto [entry, added] =
        cache.entries.try_emplace(LightAmountsKey{image.values, image.width, image.height, colour});
    if (added) {
        const ColourShares& shares = SharesOf(colour);
        const size_t area = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        for (size_t channel = 0; channel < 3; ++channel) {
            if (!TouchesChannel(colour, channel)) {
                continue;
            }
            std::vector<int8_t>& amounts = entry->second.channels[channel];
            amounts.resize(area);
            for (size_t i = 0; i < area; ++i) {
                const int32_t amount =
                    int32_t{shares[static_cast<size_t>(image.values[i] + 128)][channel]} - 32;
                amounts[i] = static_cast<int8_t>(std::clamp<int32_t>(amount, -AmountLimit, AmountLimit));
            }
            cache.bytes += area;
        }
    }
    return &entry->second;
}

struct Overlap {
    int32_t x0, y0, x1, y1;
};

bool OverlapOf(const Block& block, const ShiningLight& light, Overlap& overlap) {
    overlap = {std::max(block.left, light.left), std::max(block.top, light.top),
               std::min(block.left + block.width, light.left + light.image.width),
               std::min(block.top + block.height, light.top + light.image.height)};
    return overlap.x0 < overlap.x1 && overlap.y0 < overlap.y1;
}

// A 5-5-5 pixel with each channel c taken to c * k / 32 (k = 32 - level), as the light scale table
// does. Each field is multiplied where it stands: a product of at most 31 * 32 never reaches the
// next field, and red and blue, ten bits apart, share one multiplication.
uint32_t Scale555(uint32_t p, uint32_t k) {
    return ((((p & 0x7C1F) * k) >> 5) & 0x7C1F) | ((((p & 0x03E0) * k) >> 5) & 0x03E0);
}

uint32_t Scale555(uint32_t p, uint32_t kRed, uint32_t kGreen, uint32_t kBlue) {
    return ((((p & 0x7C00) * kRed) >> 5) & 0x7C00) | ((((p & 0x03E0) * kGreen) >> 5) & 0x03E0) |
           (((p & 0x1F) * kBlue) >> 5);
}

uint16_t To565(uint32_t p) {
    return static_cast<uint16_t>((p & 0x7C00) << 1 | (p & 0x03E0) << 1 | (p & 0x1F));
}

void MonoBlock(const Block& block, bool rgb565) {
    std::array<uint8_t, BlockWidth * BlockHeight> levels;
    levels.fill(static_cast<uint8_t>(AmbientLightLevel(false)));
    for (const ShiningLight& light : ShiningLights()) {
        Overlap o;
        if (!OverlapOf(block, light, o)) {
            continue;
        }
        for (int32_t row = o.y0; row < o.y1; ++row) {
            const int8_t* values = light.image.values + (row - light.top) * light.image.width;
            uint8_t* line = levels.data() + (row - block.top) * block.width;
            LowerLevels<true>(line + (o.x0 - block.left), values + (o.x0 - light.left), o.x1 - o.x0);
        }
    }
    for (int32_t row = 0; row < block.height; ++row) {
        const uint8_t* line = levels.data() + row * block.width;
        ForViewRow(block.top + row, block.left, block.left + block.width,
                   [&](uint16_t* pixels, int32_t count, int32_t x) {
                       const uint8_t* level = line + (x - block.left);
                       if (rgb565) {
                           for (int32_t i = 0; i < count; ++i) {
                               pixels[i] = To565(Scale555(pixels[i], 32u - level[i]));
                           }
                       } else {
                           for (int32_t i = 0; i < count; ++i) {
                               pixels[i] = static_cast<uint16_t>(Scale555(pixels[i], 32u - level[i]));
                           }
                       }
                   });
    }
}

void ColouredBlock(const Block& block, bool rgb565) {
    // One plane per channel, so that every loop below walks its bytes in order.
    std::array<std::array<uint8_t, BlockWidth * BlockHeight>, 3> levels;
    for (auto& plane : levels) {
        plane.fill(static_cast<uint8_t>(AmbientLightLevel(true)));
    }
    for (const ShiningLight& light : ShiningLights()) {
        Overlap o;
        if (!OverlapOf(block, light, o)) {
            continue;
        }
        // Most colours leave one or two of the levels alone.
        for (size_t channel = 0; channel < 3; ++channel) {
            const std::vector<int8_t>& amounts = light.amounts->channels[channel];
            if (amounts.empty()) {
                continue;
            }
            for (int32_t row = o.y0; row < o.y1; ++row) {
                const int8_t* amount =
                    amounts.data() + (row - light.top) * light.image.width + (o.x0 - light.left);
                uint8_t* level =
                    levels[channel].data() + (row - block.top) * block.width + (o.x0 - block.left);
                LowerLevels<false>(level, amount, o.x1 - o.x0);
            }
        }
    }
    for (int32_t row = 0; row < block.height; ++row) {
        const size_t line = static_cast<size_t>(row * block.width);
        ForViewRow(block.top + row, block.left, block.left + block.width,
                   [&](uint16_t* pixels, int32_t count, int32_t x) {
                       const size_t first = line + static_cast<size_t>(x - block.left);
                       const uint8_t* red = levels[0].data() + first;
                       const uint8_t* green = levels[1].data() + first;
                       const uint8_t* blue = levels[2].data() + first;
                       for (int32_t i = 0; i < count; ++i) {
                           const uint32_t lit =
                               Scale555(pixels[i], 32u - red[i], 32u - green[i], 32u - blue[i]);
                           pixels[i] = rgb565 ? To565(lit) : static_cast<uint16_t>(lit);
                       }
                   });
    }
}

template <typename Light> void LightRect(const Rect& rect, bool coloured, Light&& light) {
    if (rect.IsEmpty() || !ScreenBuffer().Exists()) {
        return;
    }
    const bool rgb565 = ScreenBuffer().layout == PixelLayout::Rgb565;
    GatherLights(rect, coloured);
    // In full light without lights a 5-5-5 pixel stays as it is.
    if (!rgb565 && ShiningLights().empty() && AmbientLightLevel(coloured) == 0) {
        return;
    }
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
    LightRect(rect, false, MonoBlock);
}

void ColouredLightingPass(const Rect& rect) {
    LightRect(rect, true, ColouredBlock);
}
