#include "testkit/demo_window_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/demo_glyphs.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Gold = Rgb(30, 23, 8);
const uint16_t Ink = Rgb(6, 4, 3);
const uint16_t Paper = Rgb(28, 26, 21);
const uint16_t Wood = Rgb(11, 7, 3);

// Whether (x, y) lies on a stroke of the text written from (left, top) with each glyph pixel scaled
// to a square of `scale` pixels.
bool OnText(std::string_view text, int left, int top, int scale, int x, int y) {
    const int advance = (DemoGlyphWidth + 1) * scale;
    if (x < left || y < top) {
        return false;
    }
    const size_t letter = static_cast<size_t>((x - left) / advance);
    const int column = (x - left) % advance / scale, row = (y - top) / scale;
    if (letter >= text.size() || column >= DemoGlyphWidth || row >= DemoGlyphHeight) {
        return false;
    }
    const auto glyph = DemoGlyphFor(static_cast<char16_t>(text[letter]));
    return glyph && (((*glyph)[static_cast<size_t>(row)] >> (DemoGlyphWidth - 1 - column)) & 1) != 0;
}

int TextWidth(std::string_view text, int scale) {
    return static_cast<int>(text.size()) * (DemoGlyphWidth + 1) * scale - scale;
}

// The game's name in large gold letters on a dark band across the top of the login screens; the
// band ends above where the start-city map's picture begins.
void AddTitle(IndexWriter& gumps) {
    constexpr int Width = 640, Height = 40, Scale = 3;
    constexpr std::string_view Name = "TOLVAR ONLINE";
    const int left = (Width - TextWidth(Name, Scale)) / 2;
    const int top = (Height - 8 * Scale) / 2 - 2 * Scale;
    AddPaintedArt(gumps, 5536, Width, Height, [=](int x, int y) {
        if (OnText(Name, left, top, Scale, x, y)) {
            return Gold;
        }
        if (OnText(Name, left + 2, top + 2, Scale, x, y)) {
            return Dark;
        }
        return y == Height - 1 || y == Height - 3 ? Gold : Rgb(5, 4, 3);
    });
}

// A round seal above the account panel: a gold ring round a dark field with a star.
void AddEmblem(IndexWriter& gumps) {
    constexpr int Size = 68;
    AddPaintedArt(gumps, 1418, Size, Size, [](int x, int y) -> uint16_t {
        const int dx = 2 * x - Size + 1, dy = 2 * y - Size + 1;
        const int distance = dx * dx + dy * dy;
        if (distance > Size * Size) {
            return 0;
        }
        if (distance > (Size - 10) * (Size - 10)) {
            return Gold;
        }
        const bool star = std::abs(dx) + std::abs(dy) * 3 < Size || std::abs(dx) * 3 + std::abs(dy) < Size;
        return star ? Gold : Rgb(6, 5, 9);
    });
}

// The rating board's badge: a framed plate with the word "Rate".
void AddRatingBadge(IndexWriter& gumps) {
    constexpr int Width = 40, Height = 22;
    constexpr std::string_view Word = "Rate";
    const int left = (Width - TextWidth(Word, 1)) / 2;
    AddPaintedArt(gumps, 9013, Width, Height, [=](int x, int y) {
        const int edge = EdgeDistance(x, y, Width, Height);
        if (edge == 0) {
            return Dark;
        }
        if (edge == 1) {
            return Gold;
        }
        return OnText(Word, left, 4, 1, x, y) ? Gold : Rgb(10, 4, 4);
    });
}

// The skills window's heading, written in ink like the journal's.
void AddSkillsHeading(IndexWriter& gumps) {
    constexpr int Width = 50, Height = 14;
    constexpr std::string_view Word = "SKILLS";
    const int left = (Width - TextWidth(Word, 1)) / 2;
    AddPaintedArt(gumps, 2100, Width, Height, [=](int x, int y) -> uint16_t {
        return y == Height - 1 || OnText(Word, left, 0, 1, x, y) ? Ink : uint16_t{0};
    });
}

// The rule above the skills total: a line of ink with a diamond at each end.
void AddSkillsFooter(IndexWriter& gumps) {
    constexpr int Width = 226, Height = 7;
    AddPaintedArt(gumps, 2102, Width, Height, [=](int x, int y) -> uint16_t {
        const int fromEnd = std::min(x, Width - 1 - x);
        const bool diamond = fromEnd < 7 && std::abs(y - 3) + std::abs(fromEnd - 3) <= 3;
        return diamond || y == 3 ? Ink : uint16_t{0};
    });
}

// A group's expander: an arrow pointing right when closed, down when open.
void AddExpanders(IndexWriter& gumps) {
    constexpr int Size = 14;
    AddPaintedArt(gumps, 2087, Size, Size, [](int x, int y) -> uint16_t {
        return x >= 4 && std::abs(y - 7) <= 10 - x ? Ink : uint16_t{0};
    });
    AddPaintedArt(gumps, 2086, Size, Size, [](int x, int y) -> uint16_t {
        return y >= 4 && std::abs(x - 7) <= 10 - y ? Ink : uint16_t{0};
    });
}

// A usable skill's button before its name: a round gold knob that brightens under the pointer.
void AddSkillUseButtons(IndexWriter& gumps) {
    constexpr int Size = 11;
    for (const auto& [id, knob] : {std::pair{2103, Gold}, std::pair{2104, Rgb(31, 29, 16)}}) {
        const uint16_t face = knob;
        AddPaintedArt(gumps, id, Size, Size, [face](int x, int y) -> uint16_t {
            const int dx = 2 * x - Size + 1, dy = 2 * y - Size + 1;
            const int distance = dx * dx + dy * dy;
            if (distance > Size * Size) {
                return 0;
            }
            return distance > (Size - 3) * (Size - 3) ? Dark : face;
        });
    }
}

// The folded skills window: a small scroll with a column of short lines.
void AddFoldedSkills(IndexWriter& gumps) {
    constexpr int Width = 64, Height = 24;
    AddPaintedArt(gumps, 2105, Width, Height, [=](int x, int y) {
        if (EdgeDistance(x, y, Width, Height) == 0) {
            return Dark;
        }
        if (x < 5 || x >= Width - 5) {
            return Wood;
        }
        const bool line = y % 4 == 1 && x >= 9 && x < Width - 9 && (x < 30 || x > 40);
        return line ? Ink : Paper;
    });
}

} // namespace

void AddDemoWindowArt(IndexWriter& gumps) {
    AddTitle(gumps);
    AddEmblem(gumps);
    AddRatingBadge(gumps);
    AddSkillsHeading(gumps);
    AddSkillsFooter(gumps);
    AddExpanders(gumps);
    AddSkillUseButtons(gumps);
    AddFoldedSkills(gumps);
}

} // namespace testkit
