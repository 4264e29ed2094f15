#include "testkit/demo_shop_art.h"

#include "testkit/demo_art_label.h"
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

// The bill: its heading, the words before its totals, a marked box where a click signs with a rule
// for the signature beside it, and the clear box. The bill writes the buying total at x 70 and the
// gold at x 188 on row 171; selling, the total at x 188.
constexpr int TotalsRow = 171;
constexpr int SignLeft = 34, SignTop = 196, SignRight = 54, SignBottom = 218;
constexpr int SignatureLeft = 72, SignatureRight = 196, SignatureRule = 214;
constexpr int ClearLeft = 207, ClearTop = 200, ClearRight = 223, ClearBottom = 215;

Paint Bill(bool buying) {
    Paint sheet = Sheet(260, 230, 17, 66, 243, 156);
    Paint marked = [sheet](int x, int y) {
        const bool inSign = x >= SignLeft && x <= SignRight && y >= SignTop && y <= SignBottom;
        const bool inClear = x >= ClearLeft && x <= ClearRight && y >= ClearTop && y <= ClearBottom;
        if (inSign || inClear) {
            const int left = inSign ? SignLeft : ClearLeft, top = inSign ? SignTop : ClearTop;
            const int right = inSign ? SignRight : ClearRight, bottom = inSign ? SignBottom : ClearBottom;
            const int across = x - left, down = y - top;
            const int width = right - left, height = bottom - top;
            const bool frame = across == 0 || down == 0 || across == width || down == height;
            // A cross to sign by; the clear box a bar through it.
            const bool cross = inSign && down >= 3 && down <= height - 3 &&
                               (std::abs(across * height - down * width) <= width ||
                                std::abs((width - across) * height - down * width) <= width);
            const bool bar =
                inClear && std::abs(down - height / 2) <= 1 && across >= 3 && across <= width - 3;
            return frame || cross || bar ? Ink : Rgb(29, 27, 22);
        }
        if (y == SignatureRule && x >= SignatureLeft && x <= SignatureRight) {
            return Ink;
        }
        return sheet(x, y);
    };
    Paint worded = WithText(marked, 20, 24, buying ? "Bill of purchase" : "Bill of sale", Ink);
    worded = WithText(worded, 22, SignTop - 13, "Sign", Ink);
    worded = WithText(worded, ClearLeft - 7, ClearTop - 13, "Clear", Ink);
    if (buying) {
        worded = WithText(worded, 22, TotalsRow, "Total", Ink);
        return WithText(worded, 150, TotalsRow, "Gold", Ink);
    }
    return WithText(worded, 150, TotalsRow + 1, "Total", Ink);
}

} // namespace

void AddDemoShopArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2160, 260, 250, Sheet(260, 250, 30, 58, 228, 236));
    AddPaintedArt(gumps, 2162, 260, 250, Sheet(260, 250, 30, 58, 228, 236));
    AddPaintedArt(gumps, 2161, 260, 230, Bill(true));
    AddPaintedArt(gumps, 2163, 260, 230, Bill(false));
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
