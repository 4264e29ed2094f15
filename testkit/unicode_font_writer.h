#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace testkit {

// A Unicode font file: 65536 i32 glyph offsets, then the glyphs {i8 x offset, i8 y offset, i8 width,
// i8 height, height rows of (width + 7) / 8 bytes, leftmost pixel in the top bit}.
class UnicodeFontWriter {
  public:
    // rows[r] holds row r's pixels as text: '#' is ink, anything else blank.
    void Add(char16_t character, int8_t xOffset, int8_t yOffset, const std::vector<const char*>& rows);
    // A glyph given by its raw header and bits (for damaged fonts).
    void AddRaw(char16_t character, std::vector<uint8_t> glyphBytes);
    // A glyph offset written as given.
    void SetRawOffset(char16_t character, int32_t offset);
    std::vector<uint8_t> Bytes() const;

  private:
    std::map<char16_t, std::vector<uint8_t>> glyphs_;
    std::map<char16_t, int32_t> rawOffsets_;
};

} // namespace testkit
