#include "testkit/demo_options_art.h"

#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"
#include "testkit/gump_art_writer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace testkit {

namespace {

const uint16_t Dark = Rgb(3, 3, 2);
const uint16_t Parchment = Rgb(27, 25, 19);
const uint16_t Wood = Rgb(14, 9, 5);
const uint16_t Brass = Rgb(24, 19, 8);

bool OnEdge(int x, int y, int width, int height) {
    return x == 0 || y == 0 || x == width - 1 || y == height - 1;
}

Paint Plate(int width, int height, uint16_t face) {
    return [=](int x, int y) { return OnEdge(x, y, width, height) ? Dark : face; };
}

// A tab: a rounded plate whose corners are transparent, lighter when it is the current tab.
Paint Tab(int width, int height, int shade) {
    return [=](int x, int y) -> uint16_t {
        const bool corner = (x < 3 || x >= width - 3) && (y < 3 || y >= height - 3);
        if (corner) {
            return 0;
        }
        return OnEdge(x, y, width, height) ? Dark : Rgb(10 + shade, 8 + shade, 5 + shade / 2);
    };
}

} // namespace

void AddDemoOptionsArt(IndexWriter& gumps) {
    // The opener checks for these two before it opens the window.
    AddPaintedArt(gumps, 5000, 16, 16, Plate(16, 16, Wood));
    AddPaintedArt(gumps, 5001, 16, 16, Plate(16, 16, Wood));
    AddPaintedArt(gumps, 202, 45, 40, Plate(45, 40, Wood));
    AddPaintedArt(gumps, 203, 45, 40, Plate(45, 40, Wood));
    // The frame's top row is high enough for a window's title: the messenger's windows write it at
    // y 16 and begin their header rows below the top row. Below its border the top row is the
    // centre's parchment: the character screen writes its title across the two. A message box is as
    // wide as its text and twice the first piece, and its text starts 44 pixels in: a narrower first
    // column would put the text's last letters on the right border or past the box's edge. The
    // messenger's windows lay themselves out by the third piece, so it stays narrow.
    const int widths[3] = {28, 24, 12};
    const int heights[3] = {36, 24, 12};
    constexpr int BorderThickness = 4;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int width = widths[column], height = heights[row];
            AddPaintedArt(gumps, 2600 + row * 3 + column, width, height, [=](int x, int y) {
                const bool border =
                    (column != 1 && (column == 0 ? x < BorderThickness : x >= width - BorderThickness)) ||
                    (row != 1 && (row == 0 ? y < BorderThickness : y >= height - BorderThickness));
                return border ? Wood : Parchment;
            });
        }
    }
    // Each tab's icon names its page: the current tab's and the others' art.
    struct TabArt {
        int32_t current, other;
        std::string_view label;
    };
    static constexpr TabArt Tabs[] = {
        {217, 218, "General"}, {219, 220, "Inter-\nface"}, {223, 224, "Items"},
        {236, 237, "Macros"},  {225, 226, "Display"},      {227, 228, "Repu-\ntation"},
        {229, 230, "Misc"},    {231, 232, "Speech"},       {234, 235, "Filter"},
    };
    for (const TabArt& tab : Tabs) {
        AddPaintedArt(gumps, tab.current, 47, 60, WithLabel(Tab(47, 60, 12), 47, 60, tab.label, Dark));
        AddPaintedArt(gumps, tab.other, 47, 60, WithLabel(Tab(47, 60, 0), 47, 60, tab.label, Parchment));
    }
    // The bottom buttons: normal, pressed and pointer-over art of each.
    struct ButtonArt {
        int32_t normal, pressed, over;
        std::string_view label;
    };
    static constexpr ButtonArt Buttons[] = {{243, 241, 242, "Cancel"},
                                            {239, 240, 238, "Apply"},
                                            {246, 244, 245, "Default"},
                                            {249, 248, 247, "Okay"}};
    for (const ButtonArt& button : Buttons) {
        AddPaintedArt(gumps, button.normal, 80, 22,
                      WithLabel(Plate(80, 22, Rgb(16, 10, 6)), 80, 22, button.label, Parchment));
        AddPaintedArt(gumps, button.pressed, 80, 22,
                      WithLabel(Plate(80, 22, Rgb(10, 7, 4)), 80, 22, button.label, Parchment, 1));
        AddPaintedArt(gumps, button.over, 80, 22,
                      WithLabel(Plate(80, 22, Rgb(21, 13, 7)), 80, 22, button.label, Parchment));
    }
    AddPaintedArt(gumps, 212, 20, 16, [](int x, int y) -> uint16_t {
        return OnEdge(x, y, 20, 16) || x == 1 || y == 1 ? Dark : 0;
    });
    AddPaintedArt(gumps, 213, 6, 10, Plate(6, 10, Brass));
    AddPaintedArt(gumps, 214, 30, 10, [](int, int y) { return y == 4 || y == 5 ? Dark : Rgb(20, 16, 8); });
    AddPaintedArt(gumps, 215, 6, 10, Plate(6, 10, Brass));
    AddPaintedArt(gumps, 216, 8, 14, Plate(8, 14, Rgb(28, 26, 22)));
    for (int32_t id = 2151; id <= 2154; ++id) {
        const bool checked = id >= 2153;
        AddPaintedArt(gumps, id, 16, 16, [checked](int x, int y) {
            if (OnEdge(x, y, 16, 16)) {
                return Dark;
            }
            return checked && x > 3 && x < 12 && y > 3 && y < 12 ? Dark : Parchment;
        });
    }
    AddPaintedArt(gumps, 2431, 100, 80, Plate(100, 80, Rgb(24, 22, 17)));
    AddPaintedArt(gumps, 2433, 160, 100, Plate(160, 100, Rgb(24, 22, 17)));
    // The filter page's lists draw their filled rows from the art beside their backgrounds.
    AddPaintedArt(gumps, 2430, 100, 80, Plate(100, 80, Rgb(28, 27, 23)));
    AddPaintedArt(gumps, 2434, 160, 100, Plate(160, 100, Rgb(28, 27, 23)));
    AddPaintedArt(gumps, 2440, 120, 22, Plate(120, 22, Rgb(29, 28, 24)));
    // The small buttons of the filter and macro pages, three arts each (normal, pressed, pointer over)
    // that carry the word of what the button does. The filter page's set-password button ends before
    // the label beside it.
    struct SmallButtonArt {
        int32_t first;
        int width;
        std::string_view label;
    };
    static constexpr SmallButtonArt SmallButtons[] = {
        {2450, 50, "Okay"}, {2453, 50, "Back"}, {2460, 50, "New"}, {2463, 50, "Delete"},
        {2466, 50, "Prev"}, {2469, 50, "Next"}, {2472, 24, "Set"},
    };
    for (const SmallButtonArt& button : SmallButtons) {
        for (int32_t id = button.first; id < button.first + 3; ++id) {
            AddPaintedArt(gumps, id, button.width, 20,
                          WithLabel(Plate(button.width, 20, Rgb(10 + id % 3 * 5, 8, 5)), button.width, 20,
                                    button.label, Parchment));
        }
    }
    for (int32_t id = 2456; id <= 2459; ++id) {
        AddPaintedArt(gumps, id, 50, 20, Plate(50, 20, Rgb(10 + id % 3 * 5, 8, 5)));
    }
}

} // namespace testkit
