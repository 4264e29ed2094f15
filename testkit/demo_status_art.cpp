#include "testkit/demo_status_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/index_writer.h"

namespace testkit {

namespace {

Paint Framed(int width, int height, uint16_t rim, uint16_t inside) {
    return [=](int x, int y) -> uint16_t { return EdgeDistance(x, y, width, height) < 2 ? rim : inside; };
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
    AddPaintedArt(gumps, 2360, 10, 10, Framed(10, 10, Rgb(6, 6, 6), Rgb(6, 6, 26)));
    AddPaintedArt(gumps, 2361, 10, 10, Framed(10, 10, Rgb(6, 6, 6), Rgb(26, 6, 26)));
    AddPaintedArt(gumps, 2362, 10, 10, Framed(10, 10, Rgb(6, 6, 6), Rgb(30, 30, 30)));
}

} // namespace testkit
