#include "testkit/demo_shop_art.h"

#include "testkit/demo_art_paint.h"

#include <cstdint>
#include <cstdlib>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Parchment = Rgb(26, 23, 17);
const uint16_t Wood = Rgb(12, 8, 4);
const uint16_t Ink = Rgb(6, 4, 3);

// A parchment sheet in a wooden frame, with the list area lighter.
Paint Sheet(int width, int height, int listLeft, int listTop, int listRight, int listBottom) {
    return [=](int x, int y) {
        const int edge = EdgeDistance(x, y, width, height);
        if (edge == 0) {
            return Dark;
        }
        if (edge < 6) {
            return Wood;
        }
        const bool inList = x >= listLeft && x <= listRight && y >= listTop && y <= listBottom;
        return inList ? Rgb(29, 27, 22) : Parchment;
    };
}

// A small raised plate with a plus or a minus in it.
Paint Sign(int width, int height, bool plus) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, width, height) == 0) {
            return Dark;
        }
        const bool bar = std::abs(y - height / 2) <= 1 && x >= 3 && x < width - 3;
        const bool post = plus && std::abs(x - width / 2) <= 1 && y >= 3 && y < height - 3;
        return bar || post ? Ink : Rgb(20, 18, 13);
    };
}

} // namespace

void AddDemoShopArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2160, 260, 250, Sheet(260, 250, 30, 58, 228, 236));
    AddPaintedArt(gumps, 2162, 260, 250, Sheet(260, 250, 30, 58, 228, 236));
    AddPaintedArt(gumps, 2161, 260, 230, Sheet(260, 230, 17, 66, 243, 156));
    AddPaintedArt(gumps, 2163, 260, 230, Sheet(260, 230, 17, 66, 243, 156));
    // The separator bar: two caps and a middle of a thin dark rule.
    for (int32_t piece = 0; piece < 3; ++piece) {
        AddPaintedArt(gumps, 57 + piece, piece == 1 ? 16 : 6, 4,
                      [](int, int y) { return y == 1 || y == 2 ? Wood : uint16_t{0}; });
    }
    // The bill's plus and minus stand at x 201 and 221 of a row and its thumb at 236: 14 pixels wide,
    // each keeps a pixel clear of the next.
    AddPaintedArt(gumps, 55, 14, 16, Sign(14, 16, true));
    AddPaintedArt(gumps, 56, 14, 16, Sign(14, 16, false));
    AddPaintedArt(gumps, 2320, 300, 130, Sheet(300, 130, 40, 47, 257, 91));
    AddPaintedArt(gumps, 2088, 10, 14,
                  [](int x, int y) { return EdgeDistance(x, y, 10, 14) == 0 ? Dark : Wood; });
}

} // namespace testkit
