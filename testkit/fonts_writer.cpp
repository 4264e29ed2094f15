/*
 * Encodes font specs into the bytes of a font file, and makes a plain font to feed them.
 */
#include "testkit/fonts_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

// The size fields decide how many pixels are written: missing ones become 0 and surplus ones are
// dropped. A 2 x 3 glyph with 4 pixels gets two zeros and takes 3 + 6 * 2 = 15 bytes.
std::vector<uint8_t> EncodeAsciiFontGlyphs(const AsciiFontSpec& font) {
    std::vector<uint8_t> bytes;
    for (const AsciiGlyphSpec& glyph : font) {
        bytes.push_back(glyph.width);
        bytes.push_back(glyph.height);
        bytes.push_back(glyph.verticalOffset);
        for (size_t i = 0; i < static_cast<size_t>(glyph.width) * glyph.height; ++i) {
            AppendU16(bytes, i < glyph.pixels.size() ? glyph.pixels[i] : 0);
        }
    }
    return bytes;
}

// An absent slot still takes its one zero byte, which keeps later fonts at their slot numbers.
std::vector<uint8_t> EncodeFontsFile(const std::array<std::optional<AsciiFontSpec>, 25>& slots) {
    std::vector<uint8_t> bytes;
    for (const auto& slot : slots) {
        bytes.push_back(slot ? 1 : 0);
        if (slot) {
            const std::vector<uint8_t> glyphs = EncodeAsciiFontGlyphs(*slot);
            bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
        }
    }
    return bytes;
}

AsciiFontSpec BlockAsciiFont(uint8_t width, uint8_t height, uint16_t colour) {
    AsciiFontSpec font;
    for (size_t i = 0; i < font.size(); ++i) {
        AsciiGlyphSpec& glyph = font[i];
        glyph.width = width;
        glyph.height = height;
        // Index 0 is code 32: it keeps the full size, with transparent pixels.
        glyph.pixels.assign(static_cast<size_t>(width) * height, i == 0 ? 0 : colour);
    }
    return font;
}

} // namespace testkit
