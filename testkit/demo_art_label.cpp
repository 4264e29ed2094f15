#include "testkit/demo_art_label.h"

#include "testkit/demo_glyphs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

namespace {

// A letter's cell and the blank column after it.
constexpr int Advance = DemoGlyphWidth + 1;
// Rows 0 and 1 of a cell hold accents only; the words here have none.
constexpr int FirstRow = 2;
constexpr int LineHeight = DemoGlyphHeight - FirstRow + 1;

std::vector<std::string> Lines(std::string_view label) {
    std::vector<std::string> lines(1);
    for (const char c : label) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

} // namespace

Paint WithLabel(Paint face, int width, int height, std::string_view label, uint16_t ink, int shift) {
    const std::vector<std::string> lines = Lines(label);
    const int top = (height - static_cast<int>(lines.size()) * LineHeight + 1) / 2 + shift;
    return [face = std::move(face), lines, width, top, ink](int x, int y) -> uint16_t {
        const int line = (y - top) / LineHeight;
        const int row = (y - top) % LineHeight + FirstRow;
        if (y >= top && line < static_cast<int>(lines.size()) && row < DemoGlyphHeight) {
            const std::string& text = lines[static_cast<size_t>(line)];
            const int left = (width - static_cast<int>(text.size()) * Advance + 1) / 2;
            const int index = (x - left) / Advance;
            const int column = (x - left) % Advance;
            if (x >= left && index < static_cast<int>(text.size()) && column < DemoGlyphWidth) {
                const std::optional<DemoGlyph> glyph =
                    DemoGlyphFor(static_cast<unsigned char>(text[static_cast<size_t>(index)]));
                if (glyph && ((*glyph)[static_cast<size_t>(row)] & (0x10 >> column)) != 0) {
                    return ink;
                }
            }
        }
        return face(x, y);
    };
}

} // namespace testkit
