#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace testkit {

// The demo's letter shapes: 5 x 10 pixel cells, rows 0 and 1 for accents, the letter below them;
// row 8 is the baseline row and row 9 the descender row.
inline constexpr int DemoGlyphWidth = 5;
inline constexpr int DemoGlyphHeight = 10;
using DemoGlyph = std::array<uint8_t, DemoGlyphHeight>; // one row per byte, bit 4 the leftmost pixel

// The shape of a character of Basic Latin or Latin-1 (U+0021 to U+007E, U+00A1 to U+00FF), or none.
std::optional<DemoGlyph> DemoGlyphFor(char16_t character);

} // namespace testkit
