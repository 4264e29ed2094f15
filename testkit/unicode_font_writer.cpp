/*
 * Collects glyphs by character and lays them out behind a table of 65536 offsets. Adding a
 * character again replaces its glyph.
 */
#include "testkit/unicode_font_writer.h"

#include "core/little_endian.h"
#include "testkit/file_bytes.h"

#include <algorithm>
#include <cstring>

namespace testkit {

void UnicodeFontWriter::Add(char16_t character, int8_t xOffset, int8_t yOffset,
                            const std::vector<const char*>& rows) {
    size_t width = 0;
    for (const char* row : rows) {
        width = std::max(width, std::strlen(row));
    }
    std::vector<uint8_t> bytes{static_cast<uint8_t>(xOffset), static_cast<uint8_t>(yOffset),
                               static_cast<uint8_t>(width), static_cast<uint8_t>(rows.size())};
    // Rows are padded to whole bytes, so a width of 9 takes 2; shorter rows end in clear bits.
    const size_t rowBytes = (width + 7) / 8;
    for (const char* row : rows) {
        std::vector<uint8_t> bits(rowBytes, 0);
        for (size_t x = 0; row[x] != 0; ++x) {
            if (row[x] == '#') {
                // The leftmost pixel is the top bit: x 10 sets 0x20 in byte 1.
                bits[x / 8] = static_cast<uint8_t>(bits[x / 8] | (0x80 >> (x % 8)));
            }
        }
        bytes.insert(bytes.end(), bits.begin(), bits.end());
    }
    glyphs_[character] = std::move(bytes);
}

void UnicodeFontWriter::AddRaw(char16_t character, std::vector<uint8_t> glyphBytes) {
    glyphs_[character] = std::move(glyphBytes);
}

void UnicodeFontWriter::SetRawOffset(char16_t character, int32_t offset) {
    rawOffsets_[character] = offset;
}

std::vector<uint8_t> UnicodeFontWriter::Bytes() const {
    std::vector<uint8_t> bytes(65536 * 4, 0);
    for (const auto& [character, glyph] : glyphs_) {
        // Taken before the glyph is appended, so it is the glyph's start from the file's
        // beginning; the first is 262144. Characters without a glyph keep 0.
        const auto offset = static_cast<uint32_t>(bytes.size());
        WriteU32Le(&bytes[character * 4u], offset);
        bytes.insert(bytes.end(), glyph.begin(), glyph.end());
    }
    // Written last so that a raw offset overrides the real one.
    for (const auto& [character, offset] : rawOffsets_) {
        WriteI32Le(&bytes[character * 4u], offset);
    }
    return bytes;
}

} // namespace testkit
