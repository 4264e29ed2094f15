/*
 * Lays words over a picture by wrapping its painter in another that is asked for one pixel at a
 * time. Each wrapper returns the ink where a letter covers the point and otherwise passes the
 * point to the face it owns. Both wrappers share one hit test, which works back from the point to
 * a letter and a bit of its glyph.
 */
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

// An empty label still gives one empty line, and a trailing '\n' adds one that counts in the
// centring.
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

// Whether the letter of text whose cells start at (left, top) inks the point.
bool InkOf(const std::string& text, int left, int top, int x, int y) {
    const int row = y - top;
    // Tested before dividing: a point just left of the text would otherwise truncate to index 0.
    if (x < left || row < 0 || row >= DemoGlyphHeight) {
        return false;
    }
    const int index = (x - left) / Advance;
    const int column = (x - left) % Advance;
    if (index >= static_cast<int>(text.size()) || column >= DemoGlyphWidth) {
        return false;
    }
    const std::optional<DemoGlyph> glyph =
        DemoGlyphFor(static_cast<unsigned char>(text[static_cast<size_t>(index)]));
    return glyph && ((*glyph)[static_cast<size_t>(row)] & (0x10 >> column)) != 0;
}

} // namespace

Paint WithText(Paint face, int left, int top, std::string_view text, uint16_t ink) {
    // The text is copied because the returned painter can outlive the caller's view.
    return [face = std::move(face), text = std::string(text), left, top, ink](int x, int y) -> uint16_t {
        return InkOf(text, left, top, x, y) ? ink : face(x, y);
    };
}

Paint WithLabel(Paint face, int width, int height, std::string_view label, uint16_t ink, int shift) {
    const std::vector<std::string> lines = Lines(label);
    // The + 1 discounts the blank row after the last line.
    const int top = (height - static_cast<int>(lines.size()) * LineHeight + 1) / 2 + shift;
    return [face = std::move(face), lines, width, top, ink](int x, int y) -> uint16_t {
        const int line = (y - top) / LineHeight;
        const int row = (y - top) % LineHeight + FirstRow;
        // The last row of each line step equals DemoGlyphHeight and stays blank.
        if (y >= top && line < static_cast<int>(lines.size()) && row < DemoGlyphHeight) {
            const std::string& text = lines[static_cast<size_t>(line)];
            const int left = (width - static_cast<int>(text.size()) * Advance + 1) / 2;
            if (InkOf(text, left, y - row, x, y)) {
                return ink;
            }
        }
        return face(x, y);
    };
}

} // namespace testkit
