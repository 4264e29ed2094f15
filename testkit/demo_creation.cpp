/*
 * Paints the art of the character creation pages and supplies the texts, profession list and
 * string tables that go with it. Each picture comes from a Paint, a function from pixel
 * coordinates to a 16-bit colour, handed to AddPaintedArt with an id and a size; a colour of 0 is
 * transparent. Art, strings and files are made by separate functions, but their numbers refer to
 * each other: the professions name gump ids painted here and string ids filled here, so such an id
 * has to change in both places.
 */
#include "testkit/demo_creation.h"

#include "testkit/demo_art_paint.h"
#include "testkit/file_bytes.h"
#include "testkit/string_table_writer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace testkit {

namespace {

// Dark, but not 0: the shapes below return 0 for transparent pixels, so an outline of 0 would
// vanish.
const uint16_t Ink = Rgb(3, 3, 2);

// A nine-piece frame of 10-pixel corners and edges round a 20-pixel centre; the centre piece is
// left out when another piece already has its id.
void AddFrame(IndexWriter& gumps, int32_t base, uint16_t edge, uint16_t centre, bool withCentre) {
    const int sizes[3] = {10, 20, 10};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !withCentre) {
                continue;
            }
            AddPaintedArt(gumps, base + row * 3 + column, sizes[column], sizes[row], [=](int x, int y) {
                // Every piece reads its pixels from one imagined frame of 40 x 40, so the borders
                // meet where pieces join. The last column starts at 30, so its x of 9 reads 39,
                // the outer edge. Middle pieces read the fixed coordinate 10, which makes an edge
                // piece uniform along its length.
                const int gx = column == 0 ? x : (column == 2 ? 30 + x : 10);
                const int gy = row == 0 ? y : (row == 2 ? 30 + y : 10);
                const int distance = EdgeDistance(gx, gy, 40, 40);
                return distance == 0 ? Ink : (distance < 4 ? edge : centre);
            });
        }
    }
}

// The captures are copies because the Paint is called after this function has returned, when
// references to the parameters would dangle.
Paint Plate(int width, int height, uint16_t face) {
    return [=](int x, int y) { return EdgeDistance(x, y, width, height) == 0 ? Ink : face; };
}

// A grey shape (hues colour it) inside an ellipse of the picture; transparent elsewhere.
Paint Ellipse(int width, int height, int left, int top, int right, int bottom, int grey) {
    return [=](int x, int y) -> uint16_t {
        // The box needs a width and a height, since half of each is a divisor below. For the box
        // 0, 0, 60, 60 the centre and radii are 30, so pixel 0, 0 gives 1 + 1 = 2 and stays
        // transparent.
        const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
        const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy > 1.0 || x >= width || y >= height) {
            return 0;
        }
        const int shade = grey + (x + y) % 3;
        return Rgb(shade, shade, shade);
    };
}

// A figure's body part as a grey rectangle with rounded ends.
Paint Block(int left, int top, int right, int bottom, int grey) {
    return [=](int x, int y) -> uint16_t {
        if (x < left || x >= right || y < top || y >= bottom) {
            return 0;
        }
        const int shade = grey + (y / 6) % 2;
        return Rgb(shade, shade, shade);
    };
}

// Body, clothes, hair and beards share this canvas and its coordinates, so pictures laid at one
// position line up. The fixed numbers below assume it, with the head centred on x = 75.
constexpr int FigureWidth = 150, FigureHeight = 280;

void AddFigure(IndexWriter& gumps, int32_t id, const Paint& paint) {
    AddPaintedArt(gumps, id, FigureWidth, FigureHeight, paint);
}

Paint Body(bool female) {
    return [female](int x, int y) -> uint16_t {
        const bool head = (x - 75) * (x - 75) + (y - 30) * (y - 30) < 18 * 18;
        const bool trunk = x >= 50 && x < 100 && y >= 48 && y < 150;
        const bool arms = ((x >= 34 && x < 48) || (x >= 102 && x < 116)) && y >= 52 && y < 140;
        // Half the gap between the legs: 2 leaves out columns 73 to 76, 4 leaves out 71 to 78.
        const int legGap = female ? 2 : 4;
        const bool legs = x >= 54 && x < 96 && !(x >= 75 - legGap && x < 75 + legGap) && y >= 150 && y < 270;
        return head || trunk || arms || legs ? Rgb(22, 22, 22) : 0;
    };
}

void AddHair(IndexWriter& gumps, int32_t id, int style) {
    // Each style a different cap of hair over the head, longer for the higher styles.
    const int length = 14 + style * 4;
    AddFigure(gumps, id, [=](int x, int y) -> uint16_t {
        // The cap is the same for each style; the fall, two strips four pixels wide, makes the
        // difference. From row 24 it covers 14 rows in style 0 and 50 in style 9.
        const bool cap = (x - 75) * (x - 75) + (y - 24) * (y - 24) < 20 * 20 && y < 30;
        const bool fall = x >= 56 && x < 94 && y >= 24 && y < 24 + length && (x < 60 || x >= 90);
        return cap || fall ? Rgb(16, 16, 16) : 0;
    });
}

void AddBeard(IndexWriter& gumps, int32_t id, int style) {
    // Style 0 covers rows 38 to 43, within the head; style 6 covers 24 rows, down to row 61, past
    // the head's end at row 47.
    const int length = 6 + style * 3;
    AddFigure(gumps, id, [=](int x, int y) -> uint16_t {
        return x >= 64 && x < 86 && y >= 38 && y < 38 + length ? Rgb(15, 15, 15) : 0;
    });
}

// The map: land in greens and browns by a cheap noise, water round it and a river through it.
uint16_t MapPixel(int x, int y) {
    // Blocks of 6 x 6 pixels share a value from 0 to 4, giving patches rather than speckle. The
    // products can overflow, which wraps for unsigned numbers but would be undefined for int.
    const unsigned hash =
        (static_cast<unsigned>(x / 6) * 73856093u ^ static_cast<unsigned>(y / 6) * 19349663u) % 5;
    const int cx = x - 195, cy = y - 200;
    // The ellipse is centred in the 390 x 400 picture. The limit 0.85 shrinks it by the square
    // root, about 0.92, so land ends some 175 pixels to either side and every border is sea.
    const bool sea = cx * cx / 190.0 / 190.0 + cy * cy / 200.0 / 200.0 > 0.85;
    // Five pixels wide; the middle moves right one pixel every five rows, from 190 to 209, and
    // starts again at 190 on each hundredth row.
    const bool river = std::abs(x - 190 - (y / 5) % 20) < 3 && y > 60 && y < 360;
    if (sea || river) {
        return Rgb(4, 8, 18 + static_cast<int>(hash % 2));
    }
    return Rgb(8 + static_cast<int>(hash), 14 + static_cast<int>(hash), 6);
}

std::vector<std::u16string> Widen(const std::vector<std::string>& texts) {
    std::vector<std::u16string> wide;
    for (const std::string& text : texts) {
        // Each byte becomes one UTF-16 unit without decoding, so the texts must be plain ASCII.
        wide.emplace_back(text.begin(), text.end());
    }
    return wide;
}

void WriteTable(const std::filesystem::path& folder, const char* name,
                const std::vector<std::string>& strings) {
    StringTableSpec table;
    table.languageCode = "enu";
    table.internalName = name;
    table.strings = Widen(strings);
    WriteBytes(folder / (std::string(name) + ".enu"), EncodeStringTable(table));
}

} // namespace

void AddDemoCreationArt(IndexWriter& gumps) {
    // The character screen is hit through this piece: without it the New button takes no click.
    AddPaintedArt(gumps, 1100, 640, 480, [](int, int) { return Rgb(6, 5, 4); });
    // The centre of this frame is the stone of the hue panels, written with the other demo art.
    AddFrame(gumps, 3600, Rgb(20, 16, 9), Rgb(10, 9, 7), false);
    AddPaintedArt(gumps, 1419, 214, 40, Plate(214, 40, Rgb(12, 10, 7)));
    AddPaintedArt(gumps, 1417, 60, 60, Ellipse(60, 60, 0, 0, 60, 60, 20));
    AddPaintedArt(gumps, 5546, 42, 42, Ellipse(42, 42, 0, 0, 42, 42, 26));
    AddPaintedArt(gumps, 5545, 24, 24, [](int x, int y) -> uint16_t {
        // An arrow pointing up: the way one level up.
        return std::abs(x - 12) <= y / 2 ? Rgb(26, 22, 8) : 0;
    });
    AddPaintedArt(gumps, 5504, 60, 60, Ellipse(60, 60, 4, 4, 56, 56, 18));
    AddPaintedArt(gumps, 5506, 60, 60, Ellipse(60, 60, 4, 4, 56, 56, 12));
    // Pairs of gump id and tint; the ids must match the Gump values in DemoProfessionText. Each
    // entry fills two ids, the second with halved colours: tint 24 gives 24, 12, 7 at 5571 and 12,
    // 6, 3 at 5572.
    const int32_t pictures[][2] = {{5571, 24}, {5573, 8}, {5575, 14}, {5577, 28}, {5579, 20}, {5581, 4}};
    for (const auto& [base, tint] : pictures) {
        AddPaintedArt(gumps, base, 60, 60, Plate(60, 60, Rgb(tint, 12, 31 - tint)));
        AddPaintedArt(gumps, base + 1, 60, 60, Plate(60, 60, Rgb(tint / 2, 6, (31 - tint) / 2)));
    }
    AddPaintedArt(gumps, 1800, FigureWidth, FigureHeight, Plate(FigureWidth, FigureHeight, Rgb(9, 8, 6)));
    AddPaintedArt(gumps, 1801, 90, 14, Plate(90, 14, Rgb(20, 17, 10)));
    AddPaintedArt(gumps, 1802, 6, 20, Plate(6, 20, Rgb(20, 17, 10)));
    // The foot of the parchment plate the login backdrop holds behind the typed name, whose letters
    // reach down over it: parchment, edged at its bottom.
    AddPaintedArt(gumps, 1803, 210, 6, [](int, int y) { return y == 5 ? Ink : Rgb(28, 26, 20); });
    AddPaintedArt(gumps, 1804, 6, 20, Plate(6, 20, Rgb(20, 17, 10)));
    // The gender buttons: a blue face for the male form, a rose one for the female.
    const auto gender = [&gumps](int32_t base, uint16_t face) {
        AddPaintedArt(gumps, base, 30, 30, Plate(30, 30, face));
        AddPaintedArt(gumps, base + 1, 30, 30, Plate(30, 30, Rgb(31, 31, 31)));
        AddPaintedArt(gumps, base + 2, 30, 30, Plate(30, 30, Rgb(8, 8, 8)));
    };
    gender(1805, Rgb(28, 12, 18));
    gender(1808, Rgb(8, 14, 28));
    AddFigure(gumps, 1889, Body(false));
    AddFigure(gumps, 1888, Body(true));
    AddFigure(gumps, 1890, Block(54, 140, 96, 156, 6));
    AddFigure(gumps, 1891, Block(54, 140, 96, 156, 6));
    AddFigure(gumps, 1848, Block(52, 140, 98, 262, 18));
    AddFigure(gumps, 1892, Block(46, 140, 104, 230, 18));
    AddFigure(gumps, 1849, Block(48, 50, 102, 146, 20));
    AddFigure(gumps, 1812, Block(50, 52, 100, 146, 20));
    const int32_t hairArts[] = {1875, 1876, 1879, 1877, 1871, 1874, 1873, 1880, 1870, 1841,
                                1847, 1842, 1845, 1843, 1844, 1840, 1839, 1846, 1836};
    int style = 0;
    for (const int32_t art : hairArts) {
        // Nineteen pictures share ten styles, so the eleventh, 1847, looks like the first, 1875.
        AddHair(gumps, art, style++ % 10);
    }
    // Beards take no remainder, so the count has to restart: carried on from 19, the first beard
    // would be 63 rows long instead of 6.
    style = 0;
    for (const int32_t art : {1881, 1883, 1885, 1884, 1886, 1882, 1887}) {
        AddBeard(gumps, art, style++);
    }
    AddPaintedArt(gumps, 5528, 390, 400, MapPixel);
    AddPaintedArt(gumps, 1209, 8, 8, Plate(8, 8, Rgb(24, 4, 4)));
    AddPaintedArt(gumps, 1210, 10, 10, Plate(10, 10, Rgb(31, 28, 6)));
}

void AddDemoCreationStrings(std::map<int32_t, std::string>& strings) {
    strings[3000326] = "Choose a Trade for Your Character";
    strings[1061225] = "Choose a profession to begin.";
    strings[1061226] = "Choose your own stats and three skills.";
    strings[1062042] = "Your account cannot choose this profession yet.";
    strings[1063016] = "Your account cannot choose this profession yet.";
    const char* names[] = {"Warrior", "Mage", "Crafter", "Smith", "Tailor", "Knight"};
    const char* descriptions[] = {
        "Strong in arms and quick to heal.", "A student of the arcane arts.", "Those who make things.",
        "Works metal at the forge.",         "Cuts and sews cloth.",          "A holy warrior."};
    for (int32_t i = 0; i < 6; ++i) {
        // A name has an odd id and its description the even one after it: entry 2, Crafter, gets
        // 1200005 and 1200006. The order of both arrays has to follow the NameId and DescId values
        // in DemoProfessionText.
        strings[1200001 + 2 * i] = names[i];
        strings[1200002 + 2 * i] = descriptions[i];
    }
}

// Smith and tailor have no TopLevel line and appear as Children of crafters, so those names must
// match. In each profession the skills add up to 100 and the stats to 80, as the warrior's 45 + 25
// + 10.
std::string DemoProfessionText() {
    return "# Professions offered at character creation\r\n"
           "Begin\r\n Name warrior\r\n TrueName \"Warrior\"\r\n Desc 1\r\n NameId 1200001\r\n"
           " DescId 1200002\r\n Type Profession\r\n TopLevel true\r\n Gump 5571\r\n"
           " Skill Swordsmanship 50\r\n Skill Tactics 30\r\n Skill Healing 20\r\n"
           " Stat Str 45\r\n Stat Dex 25\r\n Stat Int 10\r\nEnd\r\n"
           "Begin\r\n Name mage\r\n TrueName \"Mage\"\r\n Desc 2\r\n NameId 1200003\r\n DescId 1200004\r\n"
           " Type Profession\r\n TopLevel true\r\n Gump 5573\r\n"
           " Skill Magery, 50\r\n Skill EvaluateIntelligence 30\r\n Skill Meditation 20\r\n"
           " Stat Str 10\r\n Stat Dex 20\r\n Stat Int 50\r\nEnd\r\n"
           "Begin\r\n Name crafters\r\n Desc 8\r\n NameId 1200005\r\n DescId 1200006\r\n Type Category\r\n"
           " TopLevel true\r\n Gump 5575\r\n Children smith, tailor\r\nEnd\r\n"
           "Begin\r\n Name smith\r\n Desc 10\r\n NameId 1200007\r\n DescId 1200008\r\n Type Profession\r\n"
           " Gump 5577\r\n Skill Blacksmith 50\r\n Skill Mining 30\r\n Skill ArmsLore 20\r\n"
           " Stat Str 45\r\n Stat Dex 15\r\n Stat Int 20\r\nEnd\r\n"
           "Begin\r\n Name tailor\r\n Desc 11\r\n NameId 1200009\r\n DescId 1200010\r\n Type Profession\r\n"
           " Gump 5579\r\n Skill Tailoring 50\r\n Skill Cooking 30\r\n Skill Camping 20\r\n"
           " Stat Str 20\r\n Stat Dex 40\r\n Stat Int 20\r\nEnd\r\n"
           "Begin\r\n Name knight\r\n Desc 5\r\n NameId 1200011\r\n DescId 1200012\r\n Type Profession\r\n"
           " TopLevel true\r\n Gump 5581\r\n Skill Chivalry 50\r\n Skill Swordsmanship 30\r\n"
           " Skill Tactics 20\r\n Stat Str 45\r\n Stat Dex 20\r\n Stat Int 15\r\nEnd\r\n";
}

void WriteDemoCreationFiles(const std::filesystem::path& folder) {
    WriteText(folder / "prof.txt", DemoProfessionText());
    WriteTable(folder, "professn", {"Advanced"});
    std::vector<std::string> cities = {"The cities of the realm."};
    const char* descriptions[9][2] = {
        {"Harrowgate sits on the western cliffs.", "Its harbour never freezes."},
        {"Northmere lies under the northern pines.", "Hunters trade furs at its gate."},
        {"Brightwater is the realm's busiest market town.", "Every road of the realm passes its bridge."},
        {"Saltreach keeps the salt pans of the coast.", "Its guild hall is the oldest in the realm."},
        {"Thornwick hides behind a hedge of thorns.", "Herbalists gather there each spring."},
        {"Emberfall was built over warm springs.", "Its smiths never let the fires die."},
        {"Duskhollow lies deep in the southern valley.", "Its lanterns burn all night."},
        {"Mirefield rises from the marsh on stilts.", "Boats are its only streets."},
        {"Ashford grew around an old ford of ash trees.", "Its mill grinds the realm's flour."},
    };
    // The marker goes before each city, so it also closes the opening text, and none follows the
    // last city. The table holds 1 + 9 * 3 = 28 strings, with the first city's sentences at
    // indices 2 and 3.
    for (const auto& city : descriptions) {
        cities.emplace_back(".END");
        cities.emplace_back(city[0]);
        cities.emplace_back(city[1]);
    }
    WriteTable(folder, "citytext", cities);
}

} // namespace testkit
