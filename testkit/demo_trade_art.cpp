/*
 * Paints two pieces of art pixel by pixel: the trade window's background, with a darker patch for
 * each container view, and the area art of such a view. Both use the same area size, so a change
 * to AreaWidth or AreaHeight alters the patches and the view art together.
 */
#include "testkit/demo_trade_art.h"

#include "testkit/demo_art_paint.h"

namespace testkit {

namespace {

constexpr int32_t TradeBackgroundArt = 2150;
constexpr int32_t ContainerAreaArt = 82;
constexpr int BackgroundWidth = 320, BackgroundHeight = 240;
constexpr int AreaWidth = 110, AreaHeight = 80;
// Where the trade window lays its two container views.
constexpr int OwnAreaX = 46, OwnAreaY = 88;
constexpr int PartnerAreaX = 192, PartnerAreaY = 71;

// The far edges are outside: with left at 46 and a width of 110, x from 46 to 155 is in.
bool InArea(int x, int y, int left, int top) {
    return x >= left && x < left + AreaWidth && y >= top && y < top + AreaHeight;
}

} // namespace

void AddDemoTradeArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, TradeBackgroundArt, BackgroundWidth, BackgroundHeight, [](int x, int y) -> uint16_t {
        const int edge = EdgeDistance(x, y, BackgroundWidth, BackgroundHeight);
        if (edge < 3) {
            return Rgb(9, 6, 3);
        }
        if (InArea(x, y, OwnAreaX - 2, OwnAreaY - 2) || InArea(x, y, PartnerAreaX - 2, PartnerAreaY - 2)) {
            return Rgb(14, 10, 6);
        }
        return Rgb(26, 22, 15);
    });
    AddPaintedArt(gumps, ContainerAreaArt, AreaWidth, AreaHeight, [](int x, int y) -> uint16_t {
        return EdgeDistance(x, y, AreaWidth, AreaHeight) == 0 ? Rgb(10, 7, 4) : Rgb(21, 17, 11);
    });
}

} // namespace testkit
