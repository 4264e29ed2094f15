/*
 * Paints the demo's container windows and item pictures in code and fills in the tile records that
 * go with them. A picture is a Paint, a function from a pixel's x and y to its colour, with 0
 * outside the shape. Window pictures go straight to AddPaintedArt, while item pictures are first
 * walked into a pixel list by ItemArt, run-length encoded and stored under their graphic plus a
 * fixed base. The public functions keep no state between them and touch only the writer they are
 * given.
 */
#include "testkit/demo_container_art.h"

#include "resources/tile_data.h"
#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"
#include "testkit/demo_item_graphics.h"
#include "testkit/demo_paperdoll.h"
#include "testkit/index_writer.h"
#include "testkit/rle_art_writer.h"
#include "testkit/tiledata_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace testkit {

namespace {

using namespace DemoContainerGraphics;

// Item pictures sit this far into the art index, so the chest, graphic 0x0E42, is stored at
// 0x4E42.
constexpr int32_t StaticArtBase = 0x4000;
constexpr int32_t BackpackArt = 60;
constexpr int32_t BackpackMinimisedArt = 80;
constexpr int32_t ChestArt = 73;
constexpr int32_t AmountArt = 2140, AmountOkArt = 2141, AmountOkPressedArt = 2142;
constexpr uint16_t BackpackGraphic = 0x0E75;

// The field is zeroed first so that nothing of an older, longer name remains. A name longer than
// the field is cut, and one that fills it has no closing zero.
void SetName(char (&field)[TileNameLength], std::string_view name) {
    std::memset(field, 0, TileNameLength);
    std::memcpy(field, name.data(), std::min(name.size(), TileNameLength));
}

// Pixels are gathered row by row from the top, so (x, y) lands at index y * width + x, the order
// in which the encoder receives them.
std::vector<uint8_t> ItemArt(int width, int height, const Paint& paint) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(paint(x, y));
        }
    }
    return EncodeRleArt(width, height, pixels);
}

// A round-ish picture of one colour with a darker rim.
Paint Blob(int width, int height, uint16_t colour, uint16_t rim) {
    // The sizes and colours are captured by value because the painter outlives this call.
    return [=](int x, int y) -> uint16_t {
        // Doubled coordinates put the centre between pixels without fractions: for a width of 10,
        // dx runs from -9 to 9 in steps of two.
        const int dx = 2 * x - width + 1, dy = 2 * y - height + 1;
        // This is the ellipse equation multiplied through by both squared sizes, which keeps it in
        // integers. Beyond the limit is outside, and the last two fifths are rim: five pixels on
        // each side in the middle rows of a 40 by 40 blob.
        const int distance = dx * dx * height * height + dy * dy * width * width;
        const int limit = width * width * height * height;
        return distance > limit ? 0 : distance > limit * 3 / 5 ? rim : colour;
    };
}

// A box of wood with iron bands.
Paint Crate(int width, int height) {
    return [=](int x, int y) -> uint16_t {
        if (EdgeDistance(x, y, width, height) == 0 || y == height / 3) {
            return Rgb(8, 8, 9);
        }
        return (x + y) % 7 == 0 ? Rgb(15, 9, 4) : Rgb(19, 12, 6);
    };
}

} // namespace

void AddDemoContainerArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, BackpackArt, 230, 200, [](int x, int y) -> uint16_t {
        const int edge = EdgeDistance(x, y, 230, 200);
        // The weave is a checkerboard of 6-pixel squares, chosen by whether the column and row
        // numbers of the square add up to an even number.
        return edge < 4 ? Rgb(10, 6, 3) : ((x / 6 + y / 6) % 2 == 0 ? Rgb(17, 11, 6) : Rgb(16, 10, 5));
    });
    AddPaintedArt(gumps, BackpackMinimisedArt, 40, 40, Blob(40, 40, Rgb(17, 11, 6), Rgb(10, 6, 3)));
    AddPaintedArt(gumps, ChestArt, 180, 190, [](int x, int y) -> uint16_t {
        const int edge = EdgeDistance(x, y, 180, 190);
        return edge < 5 ? Rgb(7, 7, 8) : (y / 12) % 2 == 0 ? Rgb(20, 13, 6) : Rgb(18, 11, 5);
    });
    // The amount window: a groove the slider's knob runs in from x 28 to 146 at y 16 to 30, and the
    // OK button's word.
    AddPaintedArt(gumps, AmountArt, 160, 60, [](int x, int y) -> uint16_t {
        if (EdgeDistance(x, y, 160, 60) < 3) {
            return Rgb(9, 7, 5);
        }
        // The groove reaches two pixels past the knob's travel at either end and is centred on its
        // height. A dark top line and a light bottom line make it look sunken.
        if (x >= 26 && x < 149 && y >= 21 && y < 26) {
            return y == 21 ? Rgb(9, 7, 5) : y == 25 ? Rgb(30, 29, 25) : Rgb(14, 12, 9);
        }
        return Rgb(24, 22, 17);
    });
    // Returns a painter holding its own copy of the colour, so both button states share one border
    // and differ in their face.
    const auto okFace = [](uint16_t face) {
        return [face](int x, int y) -> uint16_t {
            return EdgeDistance(x, y, 30, 16) < 2 ? Rgb(5, 10, 5) : face;
        };
    };
    AddPaintedArt(gumps, AmountOkArt, 30, 16,
                  WithLabel(okFace(Rgb(10, 22, 10)), 30, 16, "OK", Rgb(30, 30, 28)));
    AddPaintedArt(gumps, AmountOkPressedArt, 30, 16,
                  WithLabel(okFace(Rgb(6, 15, 6)), 30, 16, "OK", Rgb(30, 30, 28), 1));
}

void AddDemoItemArt(IndexWriter& art) {
    // Each size is given twice, to ItemArt for the area walked and to the painter for its shape.
    // They must agree, or the shape is cut off or sits off centre.
    art.Add(StaticArtBase + BackpackGraphic, ItemArt(26, 24, Blob(26, 24, Rgb(17, 11, 6), Rgb(10, 6, 3))));
    art.Add(StaticArtBase + Chest, ItemArt(34, 26, Crate(34, 26)));
    for (int pile = 0; pile < 3; ++pile) {
        // The three piles come out 10 by 7, 14 by 11 and 18 by 15, under consecutive graphics from
        // Coins on.
        const int size = 10 + 4 * pile;
        art.Add(StaticArtBase + Coins + pile,
                ItemArt(size, size - 3, Blob(size, size - 3, Rgb(30, 25, 6), Rgb(22, 16, 3))));
    }
    art.Add(StaticArtBase + Potion, ItemArt(10, 16, Blob(10, 16, Rgb(20, 20, 24), Rgb(12, 12, 16))));
    art.Add(StaticArtBase + Spellbook, ItemArt(18, 14, Crate(18, 14)));
    art.Add(StaticArtBase + Book, ItemArt(18, 14, Crate(18, 14)));
    // What the player wears, as it shows on the pointer when lifted off the paperdoll: grey, so that
    // a hue colours it.
    art.Add(StaticArtBase + DemoWear::Shirt, ItemArt(24, 18, [](int x, int y) -> uint16_t {
                const bool body = x >= 6 && x < 18;
                const bool sleeves = y < 7;
                // The dark outline follows the picture's border, not the shirt's shape, so the
                // body's sides below the sleeves stay plain.
                return body || sleeves ? (EdgeDistance(x, y, 24, 18) == 0 ? Rgb(12, 12, 12) : Rgb(24, 24, 24))
                                       : uint16_t{0};
            }));
    art.Add(StaticArtBase + DemoWear::Trousers, ItemArt(16, 24, [](int x, int y) -> uint16_t {
                // Below a waistband of six rows, columns 7 and 8 stay empty and leave two legs of
                // seven pixels each.
                const bool legs = y < 6 || x < 7 || x > 8;
                return legs ? Rgb(9, 9, 12) : uint16_t{0};
            }));
    // The rolled map in the pack and the notice board on the wall.
    art.Add(StaticArtBase + DemoMapGraphic, ItemArt(22, 12, [](int x, int y) -> uint16_t {
                const int edge = EdgeDistance(x, y, 22, 12);
                return edge == 0 ? Rgb(12, 9, 5) : (x < 3 || x > 18) ? Rgb(22, 17, 10) : Rgb(29, 26, 19);
            }));
    art.Add(StaticArtBase + DemoBoardGraphic, ItemArt(34, 40, [](int x, int y) -> uint16_t {
                if (EdgeDistance(x, y, 34, 40) < 3) {
                    return Rgb(11, 7, 3);
                }
                const bool note =
                    (x > 6 && x < 16 && y > 6 && y < 18) || (x > 18 && x < 28 && y > 14 && y < 30);
                return note ? Rgb(29, 28, 24) : Rgb(17, 12, 6);
            }));
}

void AddDemoContainerTiles(TileDataWriter& tiles) {
    StaticTileRecord& chest = tiles.Static(Chest);
    chest.flags = TileFlags::Container | TileFlags::Surface | TileFlags::ArticleA;
    chest.height = 6;
    SetName(chest.name, "chest");
    StaticTileRecord& coins = tiles.Static(Coins);
    coins.flags = TileFlags::Stackable;
    SetName(coins.name, "gold coin");
    for (const uint16_t graphic : {Potion, Spellbook, Book}) {
        // Added to the flags rather than assigned, as is Stackable for the potion below, so that
        // neither step wipes out the other. The chest and coins above have their flags replaced
        // outright.
        tiles.Static(graphic).flags |= TileFlags::ArticleA;
    }
    // Potions of a kind pile up in the backpack, as coins do.
    tiles.Static(Potion).flags |= TileFlags::Stackable;
    SetName(tiles.Static(Potion).name, "potion");
    SetName(tiles.Static(Spellbook).name, "spellbook");
    SetName(tiles.Static(Book).name, "book");
}

} // namespace testkit
