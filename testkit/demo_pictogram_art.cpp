/*
 * Paints five families of 20 x 20 buttons, three pictures apiece, and adds them to the gump index
 * under consecutive numbers. AddDemoPictogramButtons walks a table of families, Pictogram turns a
 * mark, a tint and a shade into a function of the pixel, and InMark tells that function which
 * pixels belong to the drawing. Nothing is stored between calls.
 */
#include "testkit/demo_pictogram_art.h"

#include "testkit/demo_art_paint.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace testkit {

namespace {

constexpr int Size = 20;
const uint16_t Edge = Rgb(3, 3, 2);
const uint16_t Ink = Rgb(2, 2, 4);

enum class Mark { Card, Figure, Back, Cross, Forward };

// Whether the pixel at (x, y) of the 20 x 20 face belongs to the mark.
bool InMark(Mark mark, int x, int y) {
    switch (mark) {
    case Mark::Card: {
        const bool outline = (x == 4 || x == 15) && y >= 6 && y <= 14;
        const bool rims = (y == 6 || y == 14) && x >= 4 && x <= 15;
        const bool lines = (y == 9 || y == 11) && x >= 7 && x <= 12;
        return outline || rims || lines;
    }
    case Mark::Figure: {
        const int dx = x - 10, dy = y - 7;
        const bool head = dx * dx + dy * dy <= 6;
        const bool shoulders = y >= 11 && y <= 15 && std::abs(x - 10) <= 2 + (y - 11);
        return head || shoulders;
    }
    case Mark::Back:
    case Mark::Forward: {
        // Arrow pointing left for Back; mirrored for Forward.
        const int ax = mark == Mark::Back ? x : Size - 1 - x;
        const bool shaft = (y == 9 || y == 10) && ax >= 6 && ax <= 15;
        // Doubling y puts the middle line between rows 9 and 10. The head is two pixels high at ax
        // 4 and grows to twelve, rows 4 to 15, at ax 9.
        const bool head = ax >= 4 && ax <= 9 && std::abs(y * 2 - 19) <= (ax - 4) * 2 + 1;
        return shaft || head;
    }
    case Mark::Cross:
        return x >= 5 && x <= 14 && y >= 5 && y <= 14 && (std::abs(x - y) <= 1 || std::abs(x + y - 19) <= 1);
    }
    return false;
}

// A raised plate with its mark; shade 1 lighter (hover), -1 darker with the mark a pixel lower
// (pressed).
Paint Pictogram(Mark mark, uint16_t tint, int shade) {
    return [=](int x, int y) -> uint16_t {
        const int edge = EdgeDistance(x, y, Size, Size);
        if (edge == 0) {
            return Edge;
        }
        // Asking for the row above moves the drawing down by one.
        if (InMark(mark, x, y - (shade < 0 ? 1 : 0))) {
            return Ink;
        }
        // The base grey is 16, 20 or 24 and is averaged with the tint. The brightest case just
        // fits five bits: the inner rim of a hovered cross has (24 + 30) / 2 + 4 = 31 for red, so
        // a larger step or lift would overflow the channel.
        const int base = 20 + shade * 4;
        const int red = (tint >> 10) & 31, green = (tint >> 5) & 31, blue = tint & 31;
        const int lift = edge == 1 ? 4 : 0;
        return Rgb((base + red) / 2 + lift, (base + green) / 2 + lift, (base + blue) / 2 + lift);
    };
}

} // namespace

void AddDemoPictogramButtons(IndexWriter& gumps) {
    struct Family {
        int32_t first;
        Mark mark;
        uint16_t tint;
    };
    const std::array<Family, 5> families{{{4002, Mark::Card, Rgb(24, 22, 16)},
                                          {4008, Mark::Figure, Rgb(16, 26, 16)},
                                          {4014, Mark::Back, Rgb(24, 22, 16)},
                                          {4017, Mark::Cross, Rgb(30, 14, 12)},
                                          {4029, Mark::Forward, Rgb(16, 22, 30)}}};
    for (const Family& family : families) {
        AddPaintedArt(gumps, family.first, Size, Size, Pictogram(family.mark, family.tint, 0));
        AddPaintedArt(gumps, family.first + 1, Size, Size, Pictogram(family.mark, family.tint, 1));
        AddPaintedArt(gumps, family.first + 2, Size, Size, Pictogram(family.mark, family.tint, -1));
    }
}

} // namespace testkit
