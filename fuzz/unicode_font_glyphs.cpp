#include "core/little_endian.h"
#include "resources/unicode_font.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A font image built from the input: the first 64 bytes give the offsets of the glyphs for "A" to
// "P", the rest follows the offset table. Every glyph read is walked bit by bit and must lie inside
// the image the reader was given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t TableSize = 65536 * 4;
    constexpr size_t Glyphs = 16;
    // One image for every input, so that none pays for a quarter megabyte of zeros: only the sixteen
    // offsets and the bytes after the table change, and the reader sees exactly this input's image.
    static std::vector<uint8_t> image(TableSize, 0);
    for (size_t i = 0; i < Glyphs; ++i) {
        WriteU32Le(image.data() + 4 * (u'A' + i), 4 * i + 4 <= size ? ReadU32Le(data + 4 * i) : 0);
    }
    const size_t rest = size > 4 * Glyphs ? size - 4 * Glyphs : 0;
    if (image.size() < TableSize + rest) {
        image.resize(TableSize + rest);
    }
    std::copy(data + (size - rest), data + size, image.begin() + TableSize);
    const std::span<const uint8_t> font(image.data(), TableSize + rest);
    unsigned ink = 0;
    for (char16_t character = u'A'; character < u'A' + Glyphs; ++character) {
        UnicodeGlyph glyph;
        if (!ReadUnicodeGlyph(font, character, glyph)) {
            continue;
        }
        const size_t bytes = static_cast<size_t>(glyph.height) * static_cast<size_t>((glyph.width + 7) / 8);
        if (glyph.bits < font.data() || glyph.bits + bytes > font.data() + font.size()) {
            __builtin_trap();
        }
        for (size_t b = 0; b < bytes; ++b) {
            ink += glyph.bits[b];
        }
    }
    return ink == 0xFFFFFFFF ? 1 : 0;
}
