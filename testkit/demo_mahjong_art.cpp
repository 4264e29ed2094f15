/*
 * Paints the table's pictures pixel by pixel: each painter is a function from a position to a
 * 16-bit colour, and AddPaintedArt stores its result under an art number with a given size. Face,
 * Die and Plate build painters for a family of pictures, and AddDemoMahjongArt registers them in
 * runs where the number is a base plus a kind, value, seat or state. The sizes and counts have to
 * agree with the tile layout and the values that DemoMahjongTable sends.
 */
#include "testkit/demo_mahjong_art.h"

#include "testkit/demo_art_paint.h"

#include <cstdlib>

namespace testkit {

namespace {

// These are globals, so the painters below read them without capturing them.
const uint16_t Felt = Rgb(3, 14, 7);
const uint16_t DarkFelt = Rgb(2, 10, 5);
const uint16_t Line = Rgb(8, 20, 12);
const uint16_t Wood = Rgb(14, 9, 4);
const uint16_t DarkWood = Rgb(7, 4, 2);
const uint16_t Ivory = Rgb(30, 29, 24);
const uint16_t Back = Rgb(4, 18, 12);
const uint16_t Edge = Rgb(2, 4, 3);
const uint16_t Pip = Rgb(4, 4, 4);

// The cloth: a felt square, the players' edge strips darker, the centre outlined.
uint16_t Cloth(int x, int y) {
    // The strips are 35 wide on all four sides: 670 - 35 = 635, the coordinate at which the table
    // deals the bottom and right hands.
    const bool strip = x < 35 || y < 35 || x >= 635 || y >= 635;
    // These columns and rows run across the whole cloth, so the inner test clips them to the
    // centre square; beyond it they get the ordinary felt or strip colour.
    if (x == 170 || x == 499 || y == 170 || y == 499) {
        return (x >= 170 && x <= 499 && y >= 170 && y <= 499) ? Line : (strip ? DarkFelt : Felt);
    }
    return strip ? DarkFelt : Felt;
}

// A tile face: ivory, its suit's colour in as many marks as its rank, a red bar at its top.
Paint Face(int kind) {
    const uint16_t suits[4] = {Rgb(24, 4, 4), Rgb(4, 16, 4), Rgb(4, 6, 22), Rgb(20, 12, 2)};
    // Kinds count from 1, nine to a suit. Kind 10 is rank 1 of the second suit, and kind 34 is
    // rank 7 of the fourth, since 33 / 9 = 3 and 33 % 9 + 1 = 7.
    const uint16_t colour = suits[(kind - 1) / 9 % 4];
    const int rank = (kind - 1) % 9 + 1;
    // The painter outlives this call, so it holds copies of the colour and rank.
    return [=](int x, int y) {
        if (EdgeDistance(x, y, 20, 30) == 0) {
            return Edge;
        }
        if (y <= 2) {
            return Rgb(26, 2, 2);
        }
        // Marks are 3 by 2 pixels, three to a row, filled from the top left: rank 5 gives a full
        // row and two more. Division rounds towards zero, so without the lower bounds on x and y
        // marks would spill into the margin, and without column < 3 a fourth would start at x =
        // 18.
        const int row = (y - 4) / 3;
        const int column = (x - 3) / 5;
        const bool mark =
            y >= 4 && x >= 3 && (x - 3) % 5 < 3 && (y - 4) % 3 < 2 && column < 3 && row * 3 + column < rank;
        return mark ? colour : Ivory;
    };
}

// A die showing value pips.
Paint Die(int value) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, 20, 20) == 0) {
            return Edge;
        }
        const auto near = [x, y](int cx, int cy) { return std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1; };
        // The groups add up to the value: 3 is the centre and two corners, 5 adds the other two
        // corners, and 6 drops the centre for the sides.
        const bool centre = value % 2 == 1 && near(10, 10);
        const bool corners = value >= 2 && (near(5, 5) || near(15, 15));
        const bool others = value >= 4 && (near(15, 5) || near(5, 15));
        const bool sides = value == 6 && (near(5, 10) || near(15, 10));
        return centre || corners || others || sides ? Pip : Ivory;
    };
}

// The width and height must be those given to AddPaintedArt, or the frame lands in the wrong
// place.
Paint Plate(int width, int height, uint16_t inside) {
    return [=](int x, int y) { return EdgeDistance(x, y, width, height) <= 1 ? DarkWood : inside; };
}

} // namespace

void AddDemoMahjongArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 11264, 670, 670, Cloth);
    AddPaintedArt(gumps, 11265, 160, 520, Plate(160, 520, Wood));
    AddPaintedArt(gumps, 11321, 40, 20, Plate(40, 20, Rgb(6, 5, 3)));
    AddPaintedArt(gumps, 11340, 20, 30,
                  [](int x, int y) { return EdgeDistance(x, y, 20, 30) == 0 ? Edge : Back; });
    // The back's number plus the kind gives the face, 11341 to 11374. The table deals kinds 1 to
    // 34, so each needs a picture here.
    for (int kind = 1; kind <= 34; ++kind) {
        AddPaintedArt(gumps, 11340 + kind, 20, 30, Face(kind));
    }
    for (int value = 1; value <= 6; ++value) {
        AddPaintedArt(gumps, 11279 + value, 20, 20, Die(value));
    }
    const uint16_t seatColours[4] = {Rgb(24, 6, 6), Rgb(6, 20, 6), Rgb(6, 8, 24), Rgb(24, 22, 4)};
    for (int seat = 0; seat < 4; ++seat) {
        const uint16_t colour = seatColours[seat];
        AddPaintedArt(gumps, 11300 + seat, 40, 20, [=](int x, int y) {
            // The arrow at its top edge shows which way it points.
            if (EdgeDistance(x, y, 40, 20) == 0) {
                return Edge;
            }
            // The arrow widens downwards from its tip: 5 pixels at y = 1, 21 at y = 5. Row 0
            // belongs to the frame.
            return y < 6 && std::abs(x - 20) <= y * 2 ? Ivory : colour;
        });
    }
    // A diamond that touches the middle of each side; the corners outside it get the value 0.
    AddPaintedArt(gumps, 11320, 25, 25, [](int x, int y) {
        return std::abs(x - 12) + std::abs(y - 12) <= 12 ? Rgb(28, 6, 2) : uint16_t{0};
    });
    // Each state is a lighter brown than the one before.
    for (int state = 0; state < 3; ++state) {
        AddPaintedArt(gumps, 11390 + state, 122, 30, Plate(122, 30, Rgb(10 + state * 4, 7 + state * 2, 3)));
    }
    // The inner painter copies the flag because the outer parameter is gone by the time it runs.
    // The tick is a diagonal three pixels wide.
    const auto box = [](bool checked) {
        return [checked](int x, int y) {
            if (EdgeDistance(x, y, 16, 16) <= 1) {
                return DarkWood;
            }
            return checked && std::abs(x - y) <= 1 ? Rgb(2, 2, 2) : Ivory;
        };
    };
    AddPaintedArt(gumps, 9720, 16, 16, box(false));
    AddPaintedArt(gumps, 9723, 16, 16, box(true));
    AddPaintedArt(gumps, 11400, 16, 16, box(false));
    AddPaintedArt(gumps, 11410, 16, 16, box(true));
    AddPaintedArt(gumps, 9780, 14, 20, Plate(14, 20, Wood));
}

// Assignment replaces a text already stored under the same number.
void AddDemoMahjongStrings(std::map<int32_t, std::string>& strings) {
    strings[1062694] = "Leave the mahjong table?";
    strings[1062700] = "Deal afresh";
    strings[1062701] = "Show all scores";
    strings[1062702] = "Reset scores";
    strings[1062703] = "Others wait";
    strings[1062705] = "Pass dealer";
    strings[1062706] = "Show a hand";
    strings[1062707] = "Your seat's option";
    strings[1062708] = "Ann and Bo discard nothing while this is ticked";
    strings[1062709] = "Drag points from here to another player";
    strings[1062710] = "The dealer sits at seat 1";
    strings[1062711] = "The dealer sits at seat 2";
    strings[1062712] = "The dealer sits at seat 3";
    strings[1062713] = "The dealer sits at seat 4";
    strings[1062764] = "Let everyone see every score";
    strings[1062765] = "Then click the side of the new dealer";
    strings[1062766] = "Then click the side of the hand to show";
    // The 100 has to match StartingScore in the table's code.
    strings[1062767] = "Put every score back to 100";
    strings[1062768] = "Shuffle and deal the tiles again";
    strings[1062769] = "Double-click to roll the dice";
    strings[1062770] = "The wall break";
}

} // namespace testkit
