#include "testkit/demo_paperdoll.h"

#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"
#include "testkit/demo_pictogram_art.h"
#include "testkit/demo_world_art.h"
#include "testkit/index_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Parchment = Rgb(27, 25, 19);
const uint16_t Leather = Rgb(16, 11, 6);
const uint16_t Brass = Rgb(24, 19, 8);

Paint Plate(int width, int height, uint16_t face) {
    return [=](int x, int y) { return EdgeDistance(x, y, width, height) == 0 ? Dark : face; };
}

// A grey figure standing in a box of 160 x 230: head, body, arms and legs; grey so that a body hue
// colours it.
bool InFigure(int x, int y) {
    const bool head = std::hypot(x - 80, y - 30) < 18;
    const bool body = x >= 55 && x < 105 && y >= 48 && y < 130;
    const bool arms = ((x >= 38 && x < 55) || (x >= 105 && x < 122)) && y >= 52 && y < 125;
    const bool legs = ((x >= 58 && x < 78) || (x >= 82 && x < 102)) && y >= 130 && y < 225;
    return head || body || arms || legs;
}

Paint Figure() {
    return [](int x, int y) -> uint16_t {
        if (!InFigure(x, y)) {
            return 0;
        }
        const int shade = 18 + (x % 7 == 0 ? -2 : 0);
        return Rgb(shade, shade, shade);
    };
}

// Hair over the head and down to the shoulders; a beard below the mouth. Grey, so that the chosen
// colour hues them.
Paint HairPicture() {
    return [](int x, int y) -> uint16_t {
        const bool cap = std::hypot(x - 80, y - 26) < 20 && y < 28;
        const bool fall = x >= 60 && x < 100 && y >= 26 && y < 44 && (x < 64 || x >= 96);
        return cap || fall ? Rgb(20, 20, 20) : uint16_t{0};
    };
}

Paint BeardPicture() {
    return [](int x, int y) -> uint16_t {
        return x >= 70 && x < 90 && y >= 38 && y < 50 ? Rgb(20, 20, 20) : uint16_t{0};
    };
}

// A shirt over the body and arms, and trousers over the legs; grey so that a hue colours them.
Paint Shirt() {
    return [](int x, int y) -> uint16_t {
        const bool body = x >= 53 && x < 107 && y >= 46 && y < 132;
        const bool sleeves = ((x >= 36 && x < 53) || (x >= 107 && x < 124)) && y >= 50 && y < 95;
        return body || sleeves ? Rgb(24, 24, 24) : uint16_t{0};
    };
}

// A backpack block in columns 120 to 149, rows 60 to 99.
Paint Backpack() {
    return [](int x, int y) -> uint16_t {
        return x >= 120 && x < 150 && y >= 60 && y < 100 ? Rgb(8, 8, 8) : uint16_t{0};
    };
}

Paint Trousers() {
    return [](int x, int y) -> uint16_t {
        const bool legs = ((x >= 56 && x < 80) || (x >= 80 && x < 104)) && y >= 128 && y < 215;
        return legs ? Rgb(9, 9, 12) : uint16_t{0};
    };
}

// A button with a lighter face when pressed or hovered.
// A paperdoll button: its word light on the leather and dark on the brass it turns under the pointer.
void AddPaperdollButton(IndexWriter& gumps, int32_t normal, int32_t pressed, int32_t hover,
                        std::string_view word) {
    constexpr int Width = 60, Height = 22;
    const uint16_t light = Rgb(30, 28, 21);
    AddPaintedArt(gumps, normal, Width, Height,
                  WithLabel(Plate(Width, Height, Leather), Width, Height, word, light));
    AddPaintedArt(gumps, pressed, Width, Height,
                  WithLabel(Plate(Width, Height, Rgb(8, 8, 8)), Width, Height, word, light, 1));
    AddPaintedArt(gumps, hover, Width, Height,
                  WithLabel(Plate(Width, Height, Brass), Width, Height, word, Dark));
}

// An arrow pointing in one of eight directions, 0 up and right, going round clockwise.
Paint Arrow(int direction) {
    static constexpr int dx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
    static constexpr int dy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    return [=](int x, int y) -> uint16_t {
        const int along = (x - 10) * dx[direction] + (y - 10) * dy[direction];
        const int across = std::abs((x - 10) * dy[direction] - (y - 10) * dx[direction]);
        return across <= 3 - along / 4 && along > -8 && along < 10 ? Rgb(30, 28, 4) : uint16_t{0};
    };
}

void AddPaperdoll(IndexWriter& gumps) {
    AddPaintedArt(gumps, 2000, 262, 324, Plate(262, 324, Parchment));
    AddPaintedArt(gumps, 2001, 262, 324, Plate(262, 324, Rgb(24, 23, 18)));
    // Measured to place a new paperdoll at the right edge of the game area: the player's and
    // another mobile's.
    AddPaintedArt(gumps, 10, 262, 324, Plate(262, 324, Parchment));
    AddPaintedArt(gumps, 11, 262, 324, Plate(262, 324, Rgb(24, 23, 18)));
    AddPaintedArt(gumps, 2030, 40, 40, Plate(40, 40, Parchment));
    // The two pages of the profile and party book. A click reaches neither the last 4 columns of
    // this art nor, on the party page drawn 14 pixels further right, its first one: the pages are
    // painted only where a click opens them, with a fold between them.
    AddPaintedArt(gumps, 2002, 18, 18, [](int x, int y) {
        constexpr int PageLeft = 1, PageWidth = 13;
        return x >= PageLeft && x < PageLeft + PageWidth ? Plate(PageWidth, 18, Brass)(x - PageLeft, y)
                                                         : uint16_t{0};
    });
    AddPaintedArt(gumps, 113, 32, 32, [](int x, int y) {
        return std::hypot(x - 15.5, y - 15.5) < 15 ? Rgb(6, 12, 24) : uint16_t{0};
    });
    AddPaintedArt(gumps, 9028, 20, 20,
                  [](int x, int y) { return EdgeDistance(x, y, 20, 20) < 2 ? Brass : uint16_t{0}; });
    // A plain face without an edge: tooltips and the property window tile it behind their text.
    AddPaintedArt(gumps, 9274, 24, 24, [](int, int) { return Rgb(10, 9, 7); });
    AddPaintedArt(gumps, 11060, 20, 24, Plate(20, 24, Rgb(20, 4, 4)));
    AddPaintedArt(gumps, 12, 160, 230, Figure());
    AddPaintedArt(gumps, 13, 160, 230, Figure());
    AddPaintedArt(gumps, 50000 + DemoAnimations::Shirt, 160, 230, Shirt());
    AddPaintedArt(gumps, 50000 + DemoAnimations::Trousers, 160, 230, Trousers());
    AddPaintedArt(gumps, 50000 + DemoWear::BackpackAnim, 150, 100, Backpack());
    AddPaintedArt(gumps, 50000 + DemoAnimations::Hair, 160, 230, HairPicture());
    AddPaintedArt(gumps, 50000 + DemoAnimations::Beard, 160, 230, BeardPicture());
    // Peace shows while the player is at peace, War while at war. Each button's pictures follow one
    // another, normal, pressed and hover; the guild button's hover comes before its pressed. The
    // third button logs out to the main menu (its question asks whether to quit the game world).
    const std::pair<int32_t, std::string_view> buttons[] = {
        {2031, "Help"},   {2006, "Options"}, {2009, "Log out"}, {2012, "Journal"},
        {2015, "Skills"}, {2021, "Peace"},   {2024, "War"},     {2027, "Status"}};
    for (const auto& [first, word] : buttons) {
        AddPaperdollButton(gumps, first, first + 1, first + 2, word);
    }
    AddPaperdollButton(gumps, 22450, 22452, 22451, "Guild");
}

void AddPointer(IndexWriter& gumps) {
    for (int direction = 0; direction < 8; ++direction) {
        AddPaintedArt(gumps, 4500 + direction, 20, 20, Arrow(direction));
    }
}

void AddParty(IndexWriter& gumps) {
    AddPaintedArt(gumps, 1141, 180, 20, Plate(180, 20, Rgb(12, 10, 7)));
    AddDemoPictogramButtons(gumps);
    // Its close button shares the options window's Okay, which carries its word.
    const std::pair<int32_t, uint16_t> closeLooks[] = {{247, Brass}, {248, Rgb(8, 8, 8)}, {249, Leather}};
    for (const auto& [art, face] : closeLooks) {
        if (!gumps.Has(art)) {
            AddPaintedArt(gumps, art, 60, 22, Plate(60, 22, face));
        }
    }
    AddPaintedArt(gumps, 2703, 10, 10, Plate(10, 10, Brass));
}

void AddProfile(IndexWriter& gumps) {
    AddPaintedArt(gumps, 31, 14, 14, Plate(14, 14, Brass));
    for (const int32_t first : {92, 95}) {
        AddPaintedArt(gumps, first, 10, 6, Plate(10, 6, Dark));
        AddPaintedArt(gumps, first + 1, 20, 6,
                      [](int, int y) { return y == 2 || y == 3 ? Dark : uint16_t{0}; });
        AddPaintedArt(gumps, first + 2, 10, 6, Plate(10, 6, Dark));
    }
    AddPaintedArt(gumps, 2516, 40, 40, Plate(40, 40, Leather));
}

} // namespace

void AddDemoPaperdollArt(IndexWriter& gumps) {
    AddPaperdoll(gumps);
    AddPointer(gumps);
    AddParty(gumps);
    AddProfile(gumps);
}

} // namespace testkit
