#include "testkit/demo_status_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/index_writer.h"

namespace testkit {

namespace {

Paint Framed(int width, int height, uint16_t rim, uint16_t inside) {
    return [=](int x, int y) -> uint16_t { return EdgeDistance(x, y, width, height) < 2 ? rim : inside; };
}

// A check box: a framed square with clear room around it. A toggle is as high as its art and writes
// its label two pixels below the middle, so the art stands four pixels higher than the label for the
// label's descenders to show.
constexpr int CheckBoxWidth = 12, CheckBoxHeight = 14, CheckBoxSide = 10;

Paint CheckBox(uint16_t inside) {
    const Paint square = Framed(CheckBoxSide, CheckBoxSide, Rgb(6, 6, 6), inside);
    return [=](int x, int y) -> uint16_t {
        const int squareX = x - (CheckBoxWidth - CheckBoxSide) / 2,
                  squareY = y - (CheckBoxHeight - CheckBoxSide) / 2;
        const bool onSquare =
            squareX >= 0 && squareY >= 0 && squareX < CheckBoxSide && squareY < CheckBoxSide;
        return onSquare ? square(squareX, squareY) : uint16_t{0};
    };
}

} // namespace

void AddDemoStatusArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 10860, 420, 180, [](int x, int y) -> uint16_t {
        const int edge = EdgeDistance(x, y, 420, 180);
        if (edge < 4) {
            return Rgb(9, 7, 5);
        }
        return y == 64 || x == 122 || x == 186 || x == 257 || x == 331 ? Rgb(14, 12, 9) : Rgb(25, 23, 18);
    });
    AddPaintedArt(gumps, 2051, 150, 56, Framed(150, 56, Rgb(9, 7, 5), Rgb(22, 20, 16)));
    AddPaintedArt(gumps, 2055, 150, 56, Framed(150, 56, Rgb(20, 4, 4), Rgb(22, 20, 16)));
    AddPaintedArt(gumps, 2052, 150, 54, Framed(150, 54, Rgb(9, 7, 5), Rgb(22, 22, 22)));
    AddPaintedArt(gumps, 2053, 109, 11, Framed(109, 11, Rgb(6, 6, 6), Rgb(12, 4, 4)));
    AddPaintedArt(gumps, 2054, 109, 11, Framed(109, 11, Rgb(6, 6, 6), Rgb(6, 10, 28)));
    AddPaintedArt(gumps, 2056, 109, 11, Framed(109, 11, Rgb(6, 6, 6), Rgb(6, 26, 6)));
    AddPaintedArt(gumps, 2057, 109, 11, Framed(109, 11, Rgb(6, 6, 6), Rgb(28, 26, 6)));
    AddPaintedArt(gumps, 40, 109, 11, Framed(109, 11, Rgb(6, 6, 6), Rgb(10, 10, 10)));
    AddPaintedArt(gumps, 41, 109, 11, Framed(109, 11, Rgb(6, 6, 6), Rgb(24, 24, 24)));
    AddPaintedArt(gumps, 2092, 12, 12, Framed(12, 12, Rgb(6, 6, 6), Rgb(16, 16, 16)));
    AddPaintedArt(gumps, 2360, CheckBoxWidth, CheckBoxHeight, CheckBox(Rgb(6, 6, 26)));
    AddPaintedArt(gumps, 2361, CheckBoxWidth, CheckBoxHeight, CheckBox(Rgb(26, 6, 26)));
    AddPaintedArt(gumps, 2362, CheckBoxWidth, CheckBoxHeight, CheckBox(Rgb(30, 30, 30)));
}

} // namespace testkit
