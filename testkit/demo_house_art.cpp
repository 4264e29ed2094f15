#include "testkit/demo_house_art.h"

#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace testkit {

namespace {

const uint16_t Stone = Rgb(12, 12, 13);
const uint16_t DarkStone = Rgb(6, 6, 7);
const uint16_t Wood = Rgb(13, 8, 4);
const uint16_t DarkWood = Rgb(6, 4, 2);
const uint16_t Gold = Rgb(28, 22, 6);
const uint16_t Pressed = Rgb(20, 14, 4);
const uint16_t Parchment = Rgb(27, 25, 19);

// A framed plate with a mark of its own colour in the middle; pressed art is darker.
Paint Plate(int width, int height, uint16_t mark, bool down) {
    return [=](int x, int y) {
        const int edge = EdgeDistance(x, y, width, height);
        if (edge == 0) {
            return DarkWood;
        }
        const bool centre = edge >= std::min(width, height) / 3;
        if (centre) {
            return down ? Pressed : mark;
        }
        return down ? DarkStone : Stone;
    };
}

void AddButtonPair(IndexWriter& gumps, int32_t up, int32_t down, int width, int height, uint16_t mark) {
    AddPaintedArt(gumps, up, width, height, Plate(width, height, mark, false));
    AddPaintedArt(gumps, down, width, height, Plate(width, height, mark, true));
}

// A plate of one colour in a dark rim with its word written light across it; pressed, the face is
// darker and the word sits a pixel lower.
Paint WordPlate(int width, int height, uint16_t face) {
    return [=](int x, int y) { return EdgeDistance(x, y, width, height) == 0 ? DarkWood : face; };
}

void AddWordButton(IndexWriter& gumps, int32_t up, int32_t down, int width, int height, uint16_t face,
                   std::string_view word) {
    const uint16_t pressed =
        Rgb(((face >> 10) & 31) * 2 / 3, ((face >> 5) & 31) * 2 / 3, (face & 31) * 2 / 3);
    AddPaintedArt(gumps, up, width, height,
                  WithLabel(WordPlate(width, height, face), width, height, word, Parchment));
    AddPaintedArt(gumps, down, width, height,
                  WithLabel(WordPlate(width, height, pressed), width, height, word, Parchment, 1));
}

// The window's two side panels stand from the header strip to its bottom edge, behind the tools on
// the left and the floor buttons on the right. The counters are written below them in the journal's
// dark ink, so each panel holds a strip of paper there.
constexpr int PanelWidth = 121, PanelHeight = 155, HeaderHeight = 22;
constexpr int CounterPaperTop = 131, CounterPaperBottom = 151;

Paint SidePanel(int paperLeft, int paperRight, uint16_t header) {
    return [=](int x, int y) {
        if (EdgeDistance(x, y, PanelWidth, PanelHeight) == 0 || y == HeaderHeight - 1) {
            return DarkWood;
        }
        if (y < HeaderHeight) {
            return header;
        }
        if (x >= paperLeft && x <= paperRight && y >= CounterPaperTop && y <= CounterPaperBottom) {
            const bool rim =
                x == paperLeft || x == paperRight || y == CounterPaperTop || y == CounterPaperBottom;
            return rim ? DarkWood : Parchment;
        }
        return Wood;
    };
}

} // namespace

void AddDemoHouseArt(IndexWriter& gumps) {
    // The header strip along the window's top, whose ends are the side panels; the palette's ground
    // (3604) and the command buttons' plate (2445) are the demo's stone and button art, and the
    // stairs' divider is the middle of the frame the character screen and the options window are
    // drawn in (2604). The pieces and doors counters are written on the left panel's paper, the cost
    // on the right one's.
    AddPaintedArt(gumps, 22000, PanelWidth, PanelHeight, SidePanel(36, 116, Wood));
    AddPaintedArt(gumps, 22001, 16, HeaderHeight,
                  [](int, int y) { return y == 0 || y == HeaderHeight - 1 ? DarkWood : Wood; });
    AddPaintedArt(gumps, 22002, PanelWidth, PanelHeight, SidePanel(2, 84, Gold));
    AddPaintedArt(gumps, 22009, PanelWidth, PanelHeight, SidePanel(2, 84, Wood));
    // The tools, each a word on a plate of its own colour: walls, doors, floors, stairs, roofs, misc,
    // the eraser, the pick and the commands page. The window sets them 30 pixels apart: a plate
    // narrower than that and a word of at most four letters keep a gap between two words.
    struct Tool {
        int32_t up;
        int32_t down;
        const char* word;
    };
    constexpr Tool tools[] = {{22100, 22102, "Wall"}, {22103, 22105, "Door"}, {22106, 22108, "Tile"},
                              {22109, 22111, "Step"}, {22408, 22410, "Roof"}, {22115, 22117, "Misc"},
                              {22118, 22120, "Wipe"}, {22121, 22123, "Pick"}, {22124, 22126, "Cmds"}};
    constexpr int ToolWidth = 27, ToolHeight = 28;
    for (size_t i = 0; i < std::size(tools); ++i) {
        const uint16_t face =
            Rgb(6 + static_cast<int>(i) * 2, 12 - static_cast<int>(i), 6 + static_cast<int>(i) % 3);
        AddWordButton(gumps, tools[i].up, tools[i].down, ToolWidth, ToolHeight, face, tools[i].word);
    }
    // The floor buttons: the large column, plain and chosen, and the small column.
    for (const auto& [up, word] :
         {std::pair{22250, "Top"}, std::pair{22256, "Mid"}, std::pair{22262, "Low"}}) {
        AddWordButton(gumps, up, up + 2, 30, 20, Rgb(8, 12, 20), word);
        AddWordButton(gumps, up + 3, up + 5, 30, 20, Rgb(20, 14, 2), word);
    }
    AddButtonPair(gumps, 22221, 22225, 16, 12, Rgb(8, 12, 20));
    AddButtonPair(gumps, 22222, 22226, 16, 12, Rgb(8, 12, 20));
    AddButtonPair(gumps, 22224, 22228, 16, 12, Rgb(8, 12, 20));
    // The floor-view buttons: shown, half shown and hidden, for the ground, middle and top rows.
    for (const int32_t first : {22300, 22309, 22318}) {
        AddWordButton(gumps, first, first + 2, 40, 20, Rgb(6, 16, 6), "Show");
        AddWordButton(gumps, first + 3, first + 5, 40, 20, Rgb(14, 14, 6), "Half");
        AddWordButton(gumps, first + 6, first + 8, 40, 20, Rgb(8, 8, 8), "Hide");
    }
    AddWordButton(gumps, 22053, 22055, 16, 40, Rgb(18, 12, 2), "<");
    AddWordButton(gumps, 22056, 22058, 16, 40, Rgb(18, 12, 2), ">");
    AddButtonPair(gumps, 22059, 22062, 20, 20, Rgb(20, 20, 24));
    AddWordButton(gumps, 22050, 22052, 24, 24, Rgb(18, 12, 2), "<");
    AddWordButton(gumps, 22411, 22413, 40, 30, Rgb(16, 5, 5), "Lower");
    AddWordButton(gumps, 22414, 22416, 40, 30, Rgb(5, 14, 5), "Raise");
    AddWordButton(gumps, 22153, 22155, 20, 20, Rgb(4, 8, 22), "?");
    // The palette's frame pieces: the category plate and its strip over the header, and the door
    // page's lintels above the cells and sills below them.
    AddPaintedArt(gumps, 22003, 60, 22, Plate(60, 22, Gold, false));
    AddPaintedArt(gumps, 22004, 100, 14,
                  [](int x, int y) { return EdgeDistance(x, y, 100, 14) == 0 ? DarkWood : Stone; });
    const auto trim = [](int width, int height) {
        return [=](int x, int y) { return EdgeDistance(x, y, width, height) == 0 ? DarkWood : Wood; };
    };
    for (const int32_t lintel : {22400, 22401, 22406, 22407}) {
        AddPaintedArt(gumps, lintel, 40, 6, trim(40, 6));
    }
    for (const int32_t sill : {22402, 22405}) {
        AddPaintedArt(gumps, sill, 44, 8, trim(44, 8));
    }
    for (const int32_t step : {22403, 22404}) {
        AddPaintedArt(gumps, step, 40, 5, trim(40, 5));
    }
}

void AddDemoHouseStrings(std::map<int32_t, std::string>& strings) {
    // The house's sign is the demo's post: a click on it names it.
    strings[1020000 + 0x0009] = "sign post";
    strings[1061016] = "Walls";
    strings[1061017] = "Doors";
    strings[1061018] = "Floors";
    strings[1061019] = "Stairs";
    strings[1063364] = "Roofs";
    strings[1061021] = "Miscellaneous";
    strings[1061022] = "Erase";
    strings[1061023] = "Eyedropper";
    strings[1061024] = "Commands";
    strings[1061025] = "Back";
    strings[1061026] = "Alternate wall pieces";
    strings[1061027] = "Next page";
    strings[1061028] = "Previous page";
    strings[1061029] = "First floor view";
    strings[1061030] = "Second floor view";
    strings[1061031] = "Third floor view";
    strings[1061032] = "Fourth floor view";
    strings[1061033] = "First floor";
    strings[1061034] = "Second floor";
    strings[1061035] = "Third floor";
    strings[1061036] = "Fourth floor";
    strings[1061037] = "Help";
    strings[1061038] = "Cost of the design";
    strings[1061039] = "Pieces: ~1_MAX~ at most, doors: ~2_DOORS~ at most";
    strings[1061041] = "Back up the design";
    strings[1061042] = "Commit the design";
    strings[1061043] = "Restore the backup";
    strings[1061044] = "Synchronise";
    strings[1061045] = "Clear the design";
    strings[1061047] = "Revert to the house as it stands";
    strings[1062113] = "Stair blocks";
    strings[1062114] = "Single stair pieces";
    strings[1063392] = "Raise the roof";
    strings[1063393] = "Lower the roof";
    strings[1070759] = "Roof level";
    // The roof pieces' own names, which the roofs gallery shows over its cells.
    constexpr const char* roofPieces[] = {
        "North slope",    "East slope",     "South slope",    "West slope", "Flat roof",
        "North gable",    "East gable",     "South gable",    "West gable", "North-east hip",
        "South-east hip", "South-west hip", "North-west hip", "Ridge",      "Peak"};
    for (size_t i = 0; i < std::size(roofPieces); ++i) {
        strings[1070640 + static_cast<int32_t>(i)] = roofPieces[i];
    }
}

} // namespace testkit
