#include "testkit/demo_status_art.h"

#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"
#include "testkit/index_writer.h"

#include <utility>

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

constexpr int FullWidth = 420, FullHeight = 180;
constexpr int BarWindowHeight = 60;

Paint FullWindowGround() {
    return [](int x, int y) -> uint16_t {
        if (EdgeDistance(x, y, FullWidth, FullHeight) < 4) {
            return Rgb(9, 7, 5);
        }
        // The name is written across the top; the figures stand in columns below its line.
        const bool column = y > 64 && (x == 122 || x == 186 || x == 257 || x == 331);
        return y == 64 || column ? Rgb(14, 12, 9) : Rgb(25, 23, 18);
    };
}

// The window writes only figures; the art names them. Labels stand left of a figure, their letters'
// bodies on the figure's rows (a fraction's upper one, clear of its rule), or above it where the
// column has no room beside it.
struct Label {
    int left, top;
    const char* text;
};
constexpr Label Labels[] = {
    {58, 78, "Str"},    {58, 106, "Dex"},    {58, 134, "Int"},  {124, 70, "Hits"},
    {124, 98, "Stam"},  {124, 126, "Mana"},  {190, 78, "Cap"},  {190, 106, "Luck"},
    {190, 126, "Load"}, {280, 68, "Damage"}, {280, 96, "Gold"}, {285, 124, "Pets"},
};

// The armour and the four resistances are told apart by a swatch of their colour beside the figure:
// grey, fire, cold, poison and energy.
struct Swatch {
    int top;
    uint16_t colour;
};

Paint WithResistanceSwatches(Paint face) {
    static const Swatch swatches[] = {{77, Rgb(14, 14, 14)},
                                      {94, Rgb(26, 8, 2)},
                                      {109, Rgb(6, 14, 28)},
                                      {122, Rgb(4, 20, 4)},
                                      {136, Rgb(20, 6, 26)}};
    return [face = std::move(face)](int x, int y) -> uint16_t {
        for (const Swatch& swatch : swatches) {
            if (x >= 337 && x < 344 && y >= swatch.top && y < swatch.top + 7) {
                return EdgeDistance(x - 337, y - swatch.top, 7, 7) == 0 ? Rgb(6, 6, 6) : swatch.colour;
            }
        }
        return face(x, y);
    };
}

} // namespace

void AddDemoStatusArt(IndexWriter& gumps) {
    const uint16_t labelInk = Rgb(12, 6, 2);
    Paint full = WithResistanceSwatches(FullWindowGround());
    for (const Label& label : Labels) {
        full = WithText(std::move(full), label.left, label.top, label.text, labelInk);
    }
    // The window's corner button that folds it into its bar.
    full = [full = std::move(full)](int x, int y) -> uint16_t {
        if (x >= 386 && x < 408 && y >= 147 && y < 168) {
            const int edge = EdgeDistance(x - 386, y - 147, 22, 21);
            return edge == 0 ? Rgb(9, 7, 5) : (y == 161 && edge >= 5 ? Rgb(4, 4, 4) : Rgb(20, 17, 12));
        }
        return full(x, y);
    };
    AddPaintedArt(gumps, 10860, FullWidth, FullHeight, full);
    // The bars' own size is their art's: a party member's third bar reaches down to row 56, so the
    // bars stand 60 high.
    AddPaintedArt(gumps, 2051, 150, BarWindowHeight,
                  Framed(150, BarWindowHeight, Rgb(9, 7, 5), Rgb(22, 20, 16)));
    AddPaintedArt(gumps, 2055, 150, BarWindowHeight,
                  Framed(150, BarWindowHeight, Rgb(20, 4, 4), Rgb(22, 20, 16)));
    AddPaintedArt(gumps, 2052, 150, BarWindowHeight,
                  Framed(150, BarWindowHeight, Rgb(9, 7, 5), Rgb(22, 22, 22)));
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
