#include "testkit/demo_book_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/gump_art_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace testkit {

namespace {

constexpr int32_t FirstAbilityIconArt = 20992;

// Two facing pages in a cover: cover colour at the rim, paper inside, a darker fold in the middle.
Paint OpenBook(int width, int height, uint16_t cover) {
    return [=](int x, int y) -> uint16_t {
        const int rim = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
        if (rim < 6) {
            return cover;
        }
        const int fromFold = std::abs(2 * x - width) / 2;
        if (fromFold < 3) {
            return Rgb(14, 11, 7);
        }
        const int shade = std::min(fromFold / 12, 4);
        return Rgb(23 + shade, 21 + shade, 15 + shade);
    };
}

// A folded page corner: a triangle in the corner nearest the given side, transparent elsewhere.
Paint Corner(int size, bool left) {
    return [=](int x, int y) -> uint16_t {
        const int across = left ? x : size - 1 - x;
        if (across + y >= size) {
            return 0;
        }
        return across + y == size - 1 ? Rgb(10, 8, 5) : Rgb(29, 28, 24);
    };
}

// A closed book seen from above, for a minimised window.
Paint ClosedBook(int size, uint16_t cover) {
    return [=](int x, int y) -> uint16_t {
        if (x < 2 || y < 2 || x >= size - 2 || y >= size - 2) {
            return Rgb(4, 3, 2);
        }
        return x < 6 ? Rgb(28, 26, 20) : cover;
    };
}

// A square icon: a coloured field with a lighter diamond.
Paint Icon(int size, uint16_t field, uint16_t mark) {
    return [=](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == size - 1 || y == size - 1) {
            return Rgb(3, 3, 3);
        }
        return std::abs(x - size / 2) + std::abs(y - size / 2) < size / 3 ? mark : field;
    };
}

// A flat button with a frame; the face colour tells the states apart.
Paint Button(int width, int height, uint16_t face) {
    return [=](int x, int y) -> uint16_t {
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
            return Rgb(4, 3, 2);
        }
        return face;
    };
}

void AddBooks(IndexWriter& gumps) {
    AddPaintedArt(gumps, 510, 400, 230, OpenBook(400, 230, Rgb(12, 6, 4)));
    AddPaintedArt(gumps, 511, 24, 24, Corner(24, true));
    AddPaintedArt(gumps, 512, 24, 24, Corner(24, false));
    const std::array<std::pair<int32_t, uint16_t>, 6> spellbooks{{{2220, Rgb(14, 4, 4)},
                                                                  {11008, Rgb(6, 10, 6)},
                                                                  {11009, Rgb(20, 18, 8)},
                                                                  {11014, Rgb(6, 6, 12)},
                                                                  {11015, Rgb(10, 10, 10)},
                                                                  {11010, Rgb(12, 8, 4)}}};
    for (const auto& [art, cover] : spellbooks) {
        AddPaintedArt(gumps, art, 380, 220, OpenBook(380, 220, cover));
    }
    const std::array<std::pair<int32_t, uint16_t>, 6> minimised{{{2234, Rgb(14, 4, 4)},
                                                                 {11011, Rgb(6, 10, 6)},
                                                                 {11012, Rgb(20, 18, 8)},
                                                                 {11016, Rgb(6, 6, 12)},
                                                                 {11017, Rgb(10, 10, 10)},
                                                                 {11013, Rgb(12, 8, 4)}}};
    for (const auto& [art, cover] : minimised) {
        AddPaintedArt(gumps, art, 40, 40, ClosedBook(40, cover));
    }
    AddPaintedArt(gumps, 2235, 20, 20, Corner(20, true));
    AddPaintedArt(gumps, 2236, 20, 20, Corner(20, false));
    for (int32_t tab = 0; tab < 8; ++tab) {
        AddPaintedArt(gumps, 2225 + tab, 26, 12, Button(26, 12, Rgb(8 + tab * 2, 6, 20 - tab * 2)));
    }
    for (int32_t marker = 2221; marker <= 2224; ++marker) {
        AddPaintedArt(gumps, marker, 10, 10, Icon(10, Rgb(20, 4, 4), Rgb(30, 20, 8)));
    }
    AddPaintedArt(gumps, 2101, 10, 3, [](int, int y) { return y == 1 ? Rgb(10, 8, 5) : uint16_t{0}; });
    // A page icon for each of the 64 spells of the magery book, tinted by circle: its height sets where
    // the spell page's rule runs, below the spell's name and words.
    for (int32_t spell = 1; spell <= 64; ++spell) {
        const int circle = (spell - 1) / 8;
        AddPaintedArt(gumps, 2239 + spell, 40, 40,
                      Icon(40, Rgb(6 + circle * 2, 8, 20 - circle * 2), Rgb(26, 26, 30)));
    }
    // The icon of weapon ability n (1 to 23) is art 20991 + n.
    for (int32_t ability = 1; ability <= 23; ++ability) {
        AddPaintedArt(gumps, FirstAbilityIconArt - 1 + ability, 40, 40,
                      Icon(40, Rgb(20, 6 + ability / 2, 4), Rgb(30, 28, 12)));
    }
}

void AddFightingStyle(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2110, 290, 210, [](int x, int y) -> uint16_t {
        if (x < 4 || y < 4 || x >= 286 || y >= 206) {
            return Rgb(6, 5, 4);
        }
        return (y == 107 + 7 || y == 150 + 7) && x >= 92 && x < 207 ? Rgb(8, 6, 4) : Rgb(20, 18, 14);
    });
    AddPaintedArt(gumps, 2131, 40, 40, Button(40, 40, Rgb(20, 18, 14)));
    for (int32_t first : {2111, 2114}) {
        AddPaintedArt(gumps, first, 60, 18, Button(60, 18, Rgb(14, 12, 10)));
        AddPaintedArt(gumps, first + 1, 60, 18, Button(60, 18, Rgb(26, 22, 10)));
        AddPaintedArt(gumps, first + 2, 60, 18, Button(60, 18, Rgb(18, 16, 12)));
    }
    for (int32_t first = 2119; first <= 2128; first += 3) {
        AddPaintedArt(gumps, first, 50, 20, Button(50, 20, Rgb(12, 10, 8)));
        AddPaintedArt(gumps, first + 1, 50, 20, Button(50, 20, Rgb(6, 5, 4)));
        AddPaintedArt(gumps, first + 2, 50, 20, Button(50, 20, Rgb(18, 16, 12)));
    }
}

} // namespace

void AddDemoBookArt(IndexWriter& gumps) {
    AddBooks(gumps);
    AddFightingStyle(gumps);
}

} // namespace testkit
