#include "resources/unicode_font.h"
#include "core/little_endian.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A font image built from the input: the first 64 bytes give the offsets of the glyphs for "A" to
// "P", the rest follows the offset table. Every glyph read is walked bit by bit, so a bitmap reaching
// past the image is caught.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t TableSize = 65536 * 4;
    constexpr size_t Glyphs = 16;
    std::vector<uint8_t> image(TableSize, 0);
    for (size_t i = 0; i < Glyphs && 4 * i + 4 <= size; ++i) {
        WriteU32Le(image.data() + 4 * (u'A' + i), ReadU32Le(data + 4 * i));
    }
    if (size > 4 * Glyphs) {
        image.insert(image.end(), data + 4 * Glyphs, data + size);
    }
    unsigned ink = 0;
    for (char16_t character = u'A'; character < u'A' + Glyphs; ++character) {
        UnicodeGlyph glyph;
        if (!ReadUnicodeGlyph(image, character, glyph)) {
            continue;
        }
        const size_t bytes = static_cast<size_t>(glyph.height) * static_cast<size_t>((glyph.width + 7) / 8);
        for (size_t b = 0; b < bytes; ++b) {
            ink += glyph.bits[b];
        }
    }
    return ink == 0xFFFFFFFF ? 1 : 0;
}
