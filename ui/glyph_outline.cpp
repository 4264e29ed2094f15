#include "ui/glyph_outline.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Columns are tested for ink a block at a time, the block read as whole words joined into one value
// before the one test: most of a text's picture is empty.
constexpr int32_t BlockPixels = 32;
constexpr size_t BlockWords = BlockPixels * sizeof(uint16_t) / sizeof(uint64_t);

bool BlockHasInk(const uint16_t* pixels) {
    uint64_t words[BlockWords];
    std::memcpy(words, pixels, sizeof words);
    uint64_t ink = 0;
    for (const uint64_t word : words) {
        ink |= word;
    }
    return ink != 0;
}

bool SpanHasInk(const uint16_t* pixels, int32_t count) {
    uint16_t ink = 0;
    for (int32_t i = 0; i < count; ++i) {
        ink |= pixels[i];
    }
    return ink != 0;
}

const uint16_t* Row(const Image16& picture, int32_t y) {
    return picture.pixels.data() + static_cast<size_t>(y) * picture.width;
}

} // namespace

Rect InkArea(const Image16& picture) {
    const int32_t width = picture.width;
    const int32_t fullBlocksEnd = width - width % BlockPixels;
    Rect ink{width, picture.height, 0, 0};
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint16_t* row = Row(picture, y);
        int32_t first = width, end = 0;
        for (int32_t x = 0; x < fullBlocksEnd; x += BlockPixels) {
            if (BlockHasInk(row + x)) {
                first = std::min(first, x);
                end = x + BlockPixels;
            }
        }
        if (fullBlocksEnd < width && SpanHasInk(row + fullBlocksEnd, width - fullBlocksEnd)) {
            first = std::min(first, fullBlocksEnd);
            end = width;
        }
        if (end > 0) {
            ink = {std::min(ink.left, first), std::min(ink.top, y), std::max(ink.right, end), y + 1};
        }
    }
    return ink;
}

void OutlineGlyphs(Image16& picture, const Rect& ink) {
    const int32_t width = picture.width, height = picture.height;
    const Rect area = Intersect(ink, {0, 0, width, height});
    uint16_t* pixels = picture.pixels.data();
    // The ring's pixels take the outline colour, which marks no glyph: the glyphs visited later see
    // the same glyphs as the first did.
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const uint16_t pixel = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
            if (pixel == 0 || pixel == GlyphOutlineColour) {
                continue;
            }
            const int32_t right = std::min(x + 2, width), bottom = std::min(y + 2, height);
            for (int32_t ny = std::max(y - 1, 0); ny < bottom; ++ny) {
                uint16_t* row = pixels + static_cast<size_t>(ny) * width;
                for (int32_t nx = std::max(x - 1, 0); nx < right; ++nx) {
                    if (row[nx] == 0) {
                        row[nx] = GlyphOutlineColour;
                    }
                }
            }
        }
    }
}
