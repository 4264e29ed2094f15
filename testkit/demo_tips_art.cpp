#include "testkit/demo_tips_art.h"

#include "testkit/demo_art_paint.h"

#include <cstdint>
#include <cstdlib>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Wood = Rgb(11, 7, 3);
const uint16_t Brass = Rgb(26, 20, 6);
const uint16_t Paper = Rgb(28, 26, 21);
const uint16_t Ink = Rgb(6, 4, 3);

// A wooden plate with a dark edge and a brass line under its middle, for the headings and the
// minimised windows.
Paint Plate(int width, int height) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, width, height) == 0) {
            return Dark;
        }
        return y == height / 2 && x > 3 && x < width - 4 ? Brass : Wood;
    };
}

// A brass arrow on a dark round-cornered button, pointing left or right.
Paint SideArrow(int size, bool right) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, size, size) == 0) {
            return Dark;
        }
        const int column = right ? size - 1 - x : x;
        return std::abs(y - size / 2) <= column / 2 - 1 ? Brass : Wood;
    };
}

// A box on the paper, empty or with a cross.
Paint Box(int size, bool checked) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, size, size) == 0) {
            return Ink;
        }
        const bool cross = x > 2 && x < size - 3 && (x == y || x == size - 1 - y);
        return checked && cross ? Ink : Paper;
    };
}

} // namespace

void AddDemoTipsArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2506, 50, 16, Plate(50, 16));
    AddPaintedArt(gumps, 2507, 80, 24, Plate(80, 24));
    AddPaintedArt(gumps, 2508, 18, 18, SideArrow(18, false));
    AddPaintedArt(gumps, 2509, 18, 18, SideArrow(18, true));
    AddPaintedArt(gumps, 2510, 14, 14, Box(14, false));
    AddPaintedArt(gumps, 2511, 14, 14, Box(14, true));
    AddPaintedArt(gumps, 2514, 80, 16, Plate(80, 16));
    AddPaintedArt(gumps, 2515, 80, 24, Plate(80, 24));
}

} // namespace testkit
