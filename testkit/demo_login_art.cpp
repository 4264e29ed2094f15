#include "testkit/demo_login_art.h"

#include "testkit/demo_art_label.h"
#include "testkit/demo_art_paint.h"
#include "testkit/file_bytes.h"
#include "testkit/gump_art_writer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace testkit {

namespace {

// A nine-piece frame of 8-pixel corners and edges round a 16-pixel centre, from base to base + 8.
void AddFrame(IndexWriter& gumps, int32_t base, uint16_t edge, uint16_t centre) {
    const int sizes[3] = {8, 16, 8};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            AddPaintedArt(gumps, base + row * 3 + column, sizes[column], sizes[row], [=](int x, int y) {
                const int gx = column == 0 ? x : (column == 2 ? 24 + x : 8);
                const int gy = row == 0 ? y : (row == 2 ? 24 + y : 8);
                const int distance = EdgeDistance(gx, gy, 32, 32);
                return distance == 0 ? Rgb(3, 3, 2) : (distance < 5 ? edge : centre);
            });
        }
    }
}

// A raised button whose face shows a bar of the mark colour (none for 0): three looks, lighter when
// hovered and sunk when down.
Paint ButtonLook(int width, int height, uint16_t mark, int shade, bool sunk) {
    return [=](int x, int y) {
        const int distance = EdgeDistance(x, y, width, height);
        if (distance == 0) {
            return Rgb(3, 3, 2);
        }
        if (distance == 1) {
            return sunk ? Rgb(8, 7, 5) : Rgb(26, 24, 20);
        }
        const bool inMark =
            mark != 0 && x > width / 4 && x < width - width / 4 && y > height / 3 && y < height - height / 3;
        return inMark ? mark : Rgb(shade, shade - 2, shade - 5);
    };
}

void AddButton(IndexWriter& gumps, int32_t up, int32_t down, int32_t hover, int width, int height,
               uint16_t mark) {
    AddPaintedArt(gumps, up, width, height, ButtonLook(width, height, mark, 17, false));
    AddPaintedArt(gumps, down, width, height, ButtonLook(width, height, mark, 12, true));
    AddPaintedArt(gumps, hover, width, height, ButtonLook(width, height, mark, 22, false));
}

// A darker button with its word written in the mark colour.
void AddLabelledButton(IndexWriter& gumps, int32_t up, int32_t down, int32_t hover, int width, int height,
                       uint16_t mark, std::string_view label) {
    const auto look = [=](int shade, bool sunk) {
        return WithLabel(ButtonLook(width, height, 0, shade, sunk), width, height, label, mark, sunk ? 1 : 0);
    };
    AddPaintedArt(gumps, up, width, height, look(8, false));
    AddPaintedArt(gumps, down, width, height, look(5, true));
    AddPaintedArt(gumps, hover, width, height, look(11, false));
}

} // namespace

void AddDemoLoginArt(IndexWriter& gumps) {
    // The account panel writes its labels and the account name in hue 847, which the character
    // screen's and the profession page's headings write on the light paper of their frames: a dark
    // ink, on a paper centre here too.
    AddFrame(gumps, 5054, Rgb(24, 20, 10), Rgb(28, 27, 23));
    // Text views, dialogs and the messenger's lists write in dark ink on this one: a paper centre.
    AddFrame(gumps, 3500, Rgb(20, 16, 9), Rgb(28, 27, 23));
    // The frame's bottom piece is also the help window's search field, which takes its size: as
    // wide as the field and as tall as a line of text, its upper rows the frame's inside, so the
    // frames look the same.
    AddPaintedArt(gumps, 3507, 230, 24, [](int, int y) {
        const int edge = 23 - y;
        return edge == 0 ? Rgb(3, 3, 2) : (edge < 5 ? Rgb(20, 16, 9) : Rgb(28, 27, 23));
    });
    const uint16_t go = Rgb(6, 24, 6);
    const uint16_t back = Rgb(24, 18, 4);
    const uint16_t stop = Rgb(26, 5, 4);
    const uint16_t plain = Rgb(28, 27, 22);
    AddButton(gumps, 5540, 5542, 5541, 26, 26, go);
    AddButton(gumps, 5537, 5539, 5538, 20, 26, back);
    // The character screen's New and Delete.
    AddLabelledButton(gumps, 5533, 5535, 5534, 60, 22, Rgb(14, 30, 14), "New");
    AddLabelledButton(gumps, 5530, 5532, 5531, 60, 22, Rgb(31, 18, 16), "Delete");
    AddButton(gumps, 5608, 5610, 5609, 60, 22, plain);
    AddButton(gumps, 5513, 5515, 5514, 80, 24, stop);
    // The side buttons stand left of x 82, where character creation's appearance lists begin, and say
    // what their tooltips say at more length.
    const std::pair<int32_t, std::string_view> sideButtons[] = {
        {5519, "Account"}, {5522, "Register"}, {5525, "Support"}, {5510, "Intro"}, {5507, "Credits"}};
    for (const auto& [base, word] : sideButtons) {
        AddLabelledButton(gumps, base, base + 2, base + 1, 60, 20, Rgb(28, 26, 21), word);
    }
    // A message box puts its button two button heights above its bottom edge: at this height the
    // button stands inside the paper of the box's inner frame, clear of its edge.
    AddButton(gumps, 1153, 1155, 1154, 40, 26, go);
    AddButton(gumps, 1150, 1152, 1151, 40, 26, stop);
    AddButton(gumps, 1147, 1148, 1149, 40, 20, go);
    AddButton(gumps, 1144, 1145, 1146, 40, 20, stop);
    AddButton(gumps, 2074, 2075, 2076, 40, 20, go);
    AddButton(gumps, 2071, 2072, 2073, 40, 20, stop);
    AddPaintedArt(gumps, 1140, 300, 240, [](int x, int y) {
        return EdgeDistance(x, y, 300, 240) < 4 ? Rgb(20, 16, 9) : Rgb(9, 8, 6);
    });
    // The yes / no question's box: its question is written in dark slate ink, so its centre is paper.
    AddPaintedArt(gumps, 2070, 180, 110, [](int x, int y) {
        return EdgeDistance(x, y, 180, 110) < 4 ? Rgb(20, 16, 9) : Rgb(28, 27, 23);
    });
    // The account panel's art, which the program never draws: the framed panel and the Login button
    // at its lower right corner.
    AddPaintedArt(gumps, 1040, 640, 480, [](int x, int y) {
        const bool panel = x >= 128 && x < 579 && y >= 288 && y < 445;
        const bool login = x >= 610 && y >= 445;
        return panel || login ? Rgb(1, 1, 1) : uint16_t{0};
    });
    // The credits background: a night sky darkening downward, with a sparse pattern of stars.
    AddPaintedArt(gumps, 1280, 640, 480, [](int x, int y) {
        if ((x * 7 + y * 13) % 211 == 0) {
            return Rgb(28, 28, 30);
        }
        return Rgb(2, 3, 12 - y / 48);
    });
}

void AddDemoLoginStrings(std::map<int32_t, std::string>& strings) {
    strings[3000033] = "The account name or the password is not right. Check both and try again.";
    strings[3000034] = "Someone is playing on this account already. Try again once they have left.";
    strings[3000035] = "This account is blocked. Ask the server's staff about it.";
    strings[3000036] = "The login could not be finished. Please log in again.";
    strings[3000037] = "The login server turned the login away. Please try again in a few moments.";
    strings[1043324] = "This account may not log in at the moment.";
    strings[1043325] = "This account's time has run out.";
    strings[1043326] = "This account has not been activated yet.";
    strings[1062849] = "Too many logins came from this address. Please wait a while and try again.";
}

void WriteDemoCredits(const std::filesystem::path& folder) {
    WriteText(folder / "credits.dat", "! defaultcolor #E0E0E0 song 3 song 7\n"
                                      "! color #FFC040 font 1\n"
                                      "TOLVAR ONLINE\n"
                                      "\n"
                                      "! color #80C0FF\n"
                                      "Programming\n"
                                      "The player's program team\n"
                                      "\n"
                                      "! color #80C0FF\n"
                                      "World and art\n"
                                      "The demo world's makers\n"
                                      "\n"
                                      "Thank you for playing.\n");
}

} // namespace testkit
