#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

// One glyph of "fonts.mul": width x height RGB555 pixels (0 transparent) and how far its bottom row
// lies below the pen.
struct AsciiGlyphSpec {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t verticalOffset = 0;
    std::vector<uint16_t> pixels;
};
// The 224 glyphs of the codes 32 to 255.
using AsciiFontSpec = std::array<AsciiGlyphSpec, 224>;

// The 224 glyphs as the file and the patch overlay store them (without the present byte).
std::vector<uint8_t> EncodeAsciiFontGlyphs(const AsciiFontSpec& font);
// A whole "fonts.mul": 25 slots, each a present byte and, when present, its glyphs.
std::vector<uint8_t> EncodeFontsFile(const std::array<std::optional<AsciiFontSpec>, 25>& slots);

// A font where every code has a width x height block of one colour (code 32 left blank).
AsciiFontSpec BlockAsciiFont(uint8_t width, uint8_t height, uint16_t colour);

} // namespace testkit
