#include "testkit/demo_control_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/gump_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Ink = Rgb(4, 3, 2);
const uint16_t Gold = Rgb(24, 20, 10);
const uint16_t Paper = Rgb(27, 25, 20);
const uint16_t Face = Rgb(17, 15, 12);
const uint16_t Shine = Rgb(26, 24, 20);

// A raised square with a light top-left and a dark bottom-right edge.
uint16_t Raised(int x, int y, int width, int height, uint16_t face) {
    if (EdgeDistance(x, y, width, height) == 0) {
        return Dark;
    }
    if (x == 1 || y == 1) {
        return Shine;
    }
    if (x == width - 2 || y == height - 2) {
        return Rgb(8, 7, 5);
    }
    return face;
}

// A triangle pointing up (or down) inside a raised square, widening by a pixel on each side per row.
Paint Arrow(int size, bool up, uint16_t face) {
    return [=](int x, int y) {
        const int row = (up ? y : size - 1 - y) - size / 4;
        const bool inArrow = row >= 0 && row < size / 2 && std::abs(2 * x - (size - 1)) <= row * 2 + 1;
        return inArrow ? Ink : Raised(x, y, size, size, face);
    };
}

// A nine-piece frame of 4-pixel edges round a centre, from base to base + 8.
void AddSmallFrame(IndexWriter& gumps, int32_t base, uint16_t edge, uint16_t centre) {
    const int sizes[3] = {4, 8, 4};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddPaintedArt(gumps, base + row * 3 + column, sizes[column], sizes[row], [=](int x, int y) {
                const int gx = column == 0 ? x : (column == 2 ? 12 + x : 4);
                const int gy = row == 0 ? y : (row == 2 ? 12 + y : 4);
                const int distance = EdgeDistance(gx, gy, 16, 16);
                return distance == 0 ? Dark : (distance < 3 ? edge : centre);
            });
        }
    }
}

void AddCheckBoxes(IndexWriter& gumps) {
    const auto box = [](bool checked) {
        return [checked](int x, int y) {
            if (EdgeDistance(x, y, 16, 16) == 0) {
                return Dark;
            }
            if (EdgeDistance(x, y, 16, 16) == 1) {
                return Gold;
            }
            const bool cross = checked && x >= 4 && x <= 11 && y >= 4 && y <= 11 &&
                               (x == y || x + y == 15 || x == y + 1 || x + y == 16);
            return cross ? Ink : Paper;
        };
    };
    AddPaintedArt(gumps, 210, 16, 16, box(false));
    AddPaintedArt(gumps, 211, 16, 16, box(true));
    const auto radio = [](bool checked) {
        return [checked](int x, int y) {
            const double distance = std::hypot(x - 7.5, y - 7.5);
            if (distance > 7.5) {
                return uint16_t{0};
            }
            if (distance > 6.2) {
                return Dark;
            }
            if (checked && distance < 3.5) {
                return Ink;
            }
            return distance > 5.2 ? Gold : Paper;
        };
    };
    AddPaintedArt(gumps, 208, 16, 16, radio(false));
    AddPaintedArt(gumps, 209, 16, 16, radio(true));
}

void AddScrollParts(IndexWriter& gumps) {
    AddPaintedArt(gumps, 250, 16, 16, Arrow(16, true, Face));
    AddPaintedArt(gumps, 251, 16, 16, Arrow(16, true, Rgb(12, 10, 8)));
    AddPaintedArt(gumps, 252, 16, 16, Arrow(16, false, Face));
    AddPaintedArt(gumps, 253, 16, 16, Arrow(16, false, Rgb(12, 10, 8)));
    AddPaintedArt(gumps, 254, 16, 14, [](int x, int y) { return Raised(x, y, 16, 14, Gold); });
    const auto track = [](int x, int) {
        if (x == 0 || x == 15) {
            return Dark;
        }
        return (x == 7 || x == 8) ? Rgb(6, 5, 4) : Rgb(10, 9, 7);
    };
    AddPaintedArt(gumps, 255, 16, 6, track);
    AddPaintedArt(gumps, 256, 16, 16, track);
    AddPaintedArt(gumps, 257, 16, 6, track);
    // The small list arrows and their hovered forms, the drop-down marks.
    AddPaintedArt(gumps, 2435, 12, 12, Arrow(12, true, Face));
    AddPaintedArt(gumps, 2436, 12, 12, Arrow(12, true, Shine));
    AddPaintedArt(gumps, 2437, 12, 12, Arrow(12, false, Face));
    AddPaintedArt(gumps, 2438, 12, 12, Arrow(12, false, Shine));
    // The edge strips of framed panels (pop-up lists, the object help window).
    AddPaintedArt(gumps, 2700, 8, 4, [](int, int y) { return (y == 0 || y == 3) ? Dark : Gold; });
    AddPaintedArt(gumps, 2701, 4, 8, [](int x, int) { return (x == 0 || x == 3) ? Dark : Gold; });
    AddPaintedArt(gumps, 5009, 8, 6,
                  [](int x, int y) { return std::abs(x * 2 - 7) <= 7 - y * 2 ? Ink : uint16_t{0}; });
}

void AddTextFields(IndexWriter& gumps) {
    const auto field = [](int width, uint16_t border) {
        return [width, border](int x, int y) {
            const int edge = EdgeDistance(x, y, width, 20);
            if (edge == 0) {
                return Dark;
            }
            if (edge == 1) {
                return border;
            }
            return Paper;
        };
    };
    // Sized as the menu bar needs them: its eight buttons (five of the first, three of the second)
    // fill its 580 pixels after the toggle. The second holds the help window's longest label, thirteen
    // characters, yet stays narrow enough for the help window to line four of them up.
    AddPaintedArt(gumps, 2443, 69, 20, field(69, Rgb(12, 10, 7)));
    AddPaintedArt(gumps, 2444, 69, 20, field(69, Gold));
    AddPaintedArt(gumps, 2445, 78, 20, field(78, Rgb(12, 10, 7)));
    AddPaintedArt(gumps, 2446, 78, 20, field(78, Rgb(12, 10, 7)));
    // The framed box of masked entries.
    AddSmallFrame(gumps, 3000, Gold, Paper);
    // The context menu's frame, dark so that its white words show through the mesh it is cut to.
    AddSmallFrame(gumps, 2620, Gold, Rgb(5, 4, 3));
    // The chosen row's band caps, and the row art whose height sets the edit lists' pitch.
    AddPaintedArt(gumps, 5109, 6, 14, [](int x, int) { return x == 0 ? uint16_t{0} : Shine; });
    AddPaintedArt(gumps, 5110, 6, 14, [](int x, int) { return x == 5 ? uint16_t{0} : Shine; });
    AddPaintedArt(gumps, 5031, 136, 16, [](int, int) { return Paper; });
}

void AddListsAndIcons(IndexWriter& gumps) {
    // A drop-down list's strip: top, three middle pieces, bottom.
    AddPaintedArt(gumps, 9350, 120, 6,
                  [](int x, int y) { return EdgeDistance(x, y, 120, 12) == 0 ? Dark : Gold; });
    for (int32_t k = 1; k <= 3; ++k) {
        AddPaintedArt(gumps, 9350 + k, 120, 14, [](int x, int) {
            return x == 0 || x == 119 ? Dark : (x < 3 || x > 116 ? Gold : Paper);
        });
    }
    AddPaintedArt(gumps, 9354, 120, 6,
                  [](int x, int y) { return EdgeDistance(x, y + 6, 120, 12) == 0 ? Dark : Gold; });
    // The macro editor's drop-down list: as wide as its fields (2445, 2446) and four more, a row a
    // middle piece.
    AddPaintedArt(gumps, 2485, 82, 4,
                  [](int x, int y) { return EdgeDistance(x, y, 82, 8) == 0 ? Dark : Gold; });
    for (int32_t k = 1; k <= 3; ++k) {
        AddPaintedArt(gumps, 2485 + k, 82, 14,
                      [](int x, int) { return x == 0 || x == 81 ? Dark : (x < 2 || x > 79 ? Gold : Paper); });
    }
    AddPaintedArt(gumps, 2489, 82, 4,
                  [](int x, int y) { return EdgeDistance(x, y + 4, 82, 8) == 0 ? Dark : Gold; });
    // An edit list's background, its row area (the art after it) and the Unicode list's (the art before).
    AddPaintedArt(gumps, 9380, 180, 140, [](int x, int y) { return Raised(x, y, 180, 140, Face); });
    AddPaintedArt(gumps, 9381, 180, 140, [](int x, int y) {
        return EdgeDistance(x, y, 180, 140) < 4 ? uint16_t{0} : (x >= 8 && x < 148 ? Paper : uint16_t{0});
    });
    AddPaintedArt(gumps, 9379, 180, 140, [](int x, int y) {
        return EdgeDistance(x, y, 180, 140) < 4 ? uint16_t{0} : (x >= 8 && x < 148 ? Shine : uint16_t{0});
    });
    // The skill icon's size and frame.
    AddPaintedArt(gumps, 2241, 40, 30, [](int, int) { return Face; });
    AddSmallFrame(gumps, 9400, Gold, Rgb(6, 5, 4));
}

} // namespace

void AddDemoControlArt(IndexWriter& gumps) {
    AddCheckBoxes(gumps);
    AddScrollParts(gumps);
    AddTextFields(gumps);
    AddListsAndIcons(gumps);
}

} // namespace testkit
