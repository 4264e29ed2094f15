#include "testkit/demo_bulletin_board_art.h"

#include "testkit/demo_art_paint.h"

#include <cstdint>
#include <cstdlib>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Cork = Rgb(20, 13, 7);
const uint16_t Wood = Rgb(11, 7, 3);
const uint16_t Paper = Rgb(28, 26, 21);
const uint16_t Ink = Rgb(6, 4, 3);

// The cork board in its wooden frame, the list of summaries on a paper sheet, and a pinned note
// where a new message is started.
Paint Board(int width, int height) {
    return [=](int x, int y) {
        const int edge = EdgeDistance(x, y, width, height);
        if (edge == 0) {
            return Dark;
        }
        if (edge < 10) {
            return Wood;
        }
        if (x >= 105 && x <= 376 && y >= 140 && y <= 336) {
            return Paper;
        }
        if (x >= 21 && x <= 92 && y >= 171 && y <= 250) {
            return EdgeDistance(x - 21, y - 171, 72, 80) == 0 ? Ink : Paper;
        }
        return Cork;
    };
}

// A small arrow pointing up or down.
Paint Arrow(int size, bool up) {
    return [=](int x, int y) {
        const int row = up ? y : size - 1 - y;
        return std::abs(x - size / 2) <= row / 2 ? Ink : uint16_t{0};
    };
}

// A button with a raised edge.
Paint Plate(int width, int height) {
    return [=](int x, int y) { return EdgeDistance(x, y, width, height) == 0 ? Dark : Wood; };
}

} // namespace

void AddDemoBulletinBoardArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2170, 400, 350, Board(400, 350));
    AddPaintedArt(gumps, 5411, 10, 16,
                  [](int x, int y) { return std::abs(x - 5) + std::abs(y - 8) <= 4 ? Ink : uint16_t{0}; });
    AddPaintedArt(gumps, 5401, 16, 16, [](int, int) { return uint16_t{0}; });
    AddPaintedArt(gumps, 2091, 215, 2, [](int, int) { return Wood; });
    AddPaintedArt(gumps, 2084, 12, 12, Arrow(12, true));
    AddPaintedArt(gumps, 2085, 12, 12, Arrow(12, false));
    AddPaintedArt(gumps, 2179, 80, 16, Plate(80, 16));
    AddPaintedArt(gumps, 2180, 50, 18, Plate(50, 18));
    AddPaintedArt(gumps, 2182, 50, 18, Plate(50, 18));
}

} // namespace testkit
