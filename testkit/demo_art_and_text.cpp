#include "testkit/demo_art_and_text.h"

#include "testkit/cliloc_writer.h"
#include "testkit/demo_art_label.h"
#include "testkit/demo_book_art.h"
#include "testkit/demo_bulletin_board_art.h"
#include "testkit/demo_chat_art.h"
#include "testkit/demo_chat_texts.h"
#include "testkit/demo_container_art.h"
#include "testkit/demo_control_art.h"
#include "testkit/demo_creation.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_effect_art.h"
#include "testkit/demo_glyphs.h"
#include "testkit/demo_help.h"
#include "testkit/demo_house_art.h"
#include "testkit/demo_journal_art.h"
#include "testkit/demo_login_art.h"
#include "testkit/demo_mahjong_art.h"
#include "testkit/demo_map_art.h"
#include "testkit/demo_messenger_art.h"
#include "testkit/demo_options_art.h"
#include "testkit/demo_options_table.h"
#include "testkit/demo_paperdoll.h"
#include "testkit/demo_property_texts.h"
#include "testkit/demo_radar.h"
#include "testkit/demo_server_list_art.h"
#include "testkit/demo_shop_art.h"
#include "testkit/demo_skill_names.h"
#include "testkit/demo_status_art.h"
#include "testkit/demo_text_hues.h"
#include "testkit/demo_tips_art.h"
#include "testkit/demo_trade_art.h"
#include "testkit/demo_window_art.h"
#include "testkit/file_bytes.h"
#include "testkit/fonts_writer.h"
#include "testkit/gump_art_writer.h"
#include "testkit/hues_writer.h"
#include "testkit/index_writer.h"
#include "testkit/string_table_writer.h"
#include "testkit/unicode_font_writer.h"
#include "testkit/written_once.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testkit {

namespace {

constexpr uint16_t GlyphInk = 0x6318; // a light grey, so every hue can colour it
// Font 6 is also drawn in its own colours on light paper (the spellbook's headings): a dark shadow
// keeps it readable there, and a hue colours the shadow dark and the letter light.
constexpr size_t ShadowedFont = 6;
constexpr uint16_t GlyphShadow = 0x0C63;
// Font 9 writes the journal on light paper: a dark brown ink. A hue picks the shade of its ramp by the
// ink's red channel, so a low one gives every hued line a dark shade of its colour.
constexpr size_t JournalFont = 9;
constexpr uint16_t JournalInk = 0x2082;
// Font 3 writes the system lines over the world, on grass, roads and water alike: every letter is
// ringed in near black, which a hue keeps dark while it colours the letter.
constexpr size_t SystemLineFont = 3;
constexpr uint16_t GlyphOutline = 0x0421;
constexpr int SpaceWidth = 4;

bool InkAt(const DemoGlyph& glyph, int x, int y) {
    return (glyph[static_cast<size_t>(y)] & (0x10 >> x)) != 0;
}

// Shadow 0 draws none; otherwise every blank pixel right below and right of ink takes it. Outline 0
// draws none; otherwise every blank pixel beside ink, across or on a slant, takes it.
AsciiFontSpec DemoAsciiFont(uint16_t ink, uint16_t shadow, uint16_t outline) {
    AsciiFontSpec font;
    for (int code = 32; code < 256; ++code) {
        AsciiGlyphSpec& glyph = font[static_cast<size_t>(code - 32)];
        const std::optional<DemoGlyph> shape = DemoGlyphFor(static_cast<char16_t>(code));
        if (!shape) {
            glyph = {SpaceWidth, 1, 0, std::vector<uint16_t>(SpaceWidth, 0)};
            continue;
        }
        // One blank column after the letter; the descender row lies one below the pen. A shadowed
        // font takes one more row below, so that a descender keeps its shadow and reads on paper; an
        // outlined one a column before the letter and a row above and below it for the ring.
        const int rimBefore = outline != 0 ? 1 : 0;
        const int rowsBelow = shadow != 0 || outline != 0 ? 1 : 0;
        glyph.width = static_cast<uint8_t>(DemoGlyphWidth + 1 + rimBefore);
        glyph.height = static_cast<uint8_t>(DemoGlyphHeight + rimBefore + rowsBelow);
        glyph.verticalOffset = static_cast<uint8_t>(1 + rowsBelow);
        const auto inked = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < DemoGlyphWidth && y < DemoGlyphHeight && InkAt(*shape, x, y);
        };
        const auto besideInk = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (inked(x + dx, y + dy)) {
                        return true;
                    }
                }
            }
            return false;
        };
        for (int y = -rimBefore; y < glyph.height - rimBefore; ++y) {
            for (int x = -rimBefore; x <= DemoGlyphWidth; ++x) {
                uint16_t pixel = 0;
                if (inked(x, y)) {
                    pixel = ink;
                } else if (shadow != 0 && inked(x - 1, y - 1)) {
                    pixel = shadow;
                } else if (outline != 0 && besideInk(x, y)) {
                    pixel = outline;
                }
                glyph.pixels.push_back(pixel);
            }
        }
    }
    return font;
}

// The three Unicode fonts look different, so that a choice between them shows what it chooses: the
// plain letters, bold ones (every stroke a pixel wider, within the same cell) and slanted ones (the
// upper half leaning one pixel right, in a cell one pixel wider).
enum class UnicodeFontStyle { Plain, Bold, Slanted };

std::string UnicodeGlyphRow(const DemoGlyph& glyph, int y, UnicodeFontStyle style) {
    const int width = style == UnicodeFontStyle::Slanted ? DemoGlyphWidth + 1 : DemoGlyphWidth;
    const int shift = style == UnicodeFontStyle::Slanted && y < DemoGlyphHeight / 2 ? 1 : 0;
    std::string row(static_cast<size_t>(width), '.');
    for (int x = 0; x < DemoGlyphWidth; ++x) {
        if (!InkAt(glyph, x, y)) {
            continue;
        }
        row[static_cast<size_t>(x + shift)] = '#';
        if (style == UnicodeFontStyle::Bold && x + 1 < DemoGlyphWidth) {
            row[static_cast<size_t>(x + 1)] = '#';
        }
    }
    return row;
}

std::vector<uint8_t> DemoUnicodeFont(UnicodeFontStyle style) {
    UnicodeFontWriter font;
    for (char16_t character = 0x21; character <= 0xFF; ++character) {
        const std::optional<DemoGlyph> shape = DemoGlyphFor(character);
        if (!shape) {
            continue;
        }
        std::vector<std::string> rows;
        for (int y = 0; y < DemoGlyphHeight; ++y) {
            rows.push_back(UnicodeGlyphRow(*shape, y, style));
        }
        std::vector<const char*> pointers;
        for (const std::string& row : rows) {
            pointers.push_back(row.c_str());
        }
        font.Add(character, 0, 3, pointers);
    }
    return font.Bytes();
}

uint16_t Pack(double red, double green, double blue) {
    const auto channel = [](double value) {
        return static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * 31));
    };
    return static_cast<uint16_t>(channel(red) << 10 | channel(green) << 5 | channel(blue));
}

// Every hue number gets a ramp from near black through its colour to near white; the colours walk
// round the colour wheel so that neighbouring hues differ.
constexpr int DisabledButtonHue = 960;

std::vector<uint8_t> DemoHues() {
    HuesWriter hues;
    for (int entry = 0; entry < 3000; ++entry) {
        const double angle = std::fmod(entry * 37.0, 360.0) / 60.0;
        // Hue 960 greys the art of a disabled button: its ramp has no colour.
        const double saturation =
            entry == DisabledButtonHue - 1 ? 0.0 : 0.35 + 0.65 * ((entry / 360) % 4) / 3.0;
        const double x = 1 - std::fabs(std::fmod(angle, 2.0) - 1);
        const double sector[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
        const double* rgb = sector[static_cast<int>(angle) % 6];
        std::array<uint16_t, 32> ramp{};
        for (int i = 0; i < 32; ++i) {
            const double level = (i + 1) / 32.0;
            const double lift = level > 0.7 ? (level - 0.7) / 0.3 : 0;
            const auto mix = [&](double c) {
                const double coloured = 1 - saturation + saturation * c;
                return coloured * std::min(level / 0.7, 1.0) * (1 - lift) + lift;
            };
            ramp[static_cast<size_t>(i)] = Pack(mix(rgb[0]), mix(rgb[1]), mix(rgb[2]));
        }
        hues.SetRamp(entry, ramp, ("hue " + std::to_string(entry + 1)).c_str());
    }
    SetDemoTextHues(hues);
    // The login fields' text while the pointer is over a field and while the player types in it is
    // read on the light paper of the field's box: these ramps stay dark. Hue 35 also marks the chosen
    // row of the character list among rows of slate ink: a bright blue that stands out from them.
    constexpr std::pair<int, std::array<double, 3>> PaperTextHues[] = {{35, {0.15, 0.42, 1.0}},
                                                                       {696, {0.55, 0.12, 0.06}}};
    for (const auto& [hue, top] : PaperTextHues) {
        std::array<uint16_t, 32> ramp{};
        for (int i = 0; i < 32; ++i) {
            const double level = (i + 1) / 32.0;
            ramp[static_cast<size_t>(i)] = Pack(top[0] * level, top[1] * level, top[2] * level);
        }
        hues.SetRamp(hue - 1, ramp, ("hue " + std::to_string(hue)).c_str());
    }
    return hues.Bytes();
}

using Painter = std::function<uint16_t(int x, int y)>;

void AddPicture(IndexWriter& gumps, int32_t id, int width, int height, const Painter& paint) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(paint(x, y));
        }
    }
    AddGumpArt(gumps, id, width, height, pixels);
}

// A stone-like fill: a few shades of grey-brown by a cheap hash of the position.
uint16_t Stone(int x, int y) {
    const unsigned hash = (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) % 7;
    return Pack(0.30 + hash * 0.02, 0.27 + hash * 0.02, 0.22 + hash * 0.015);
}

// The login screens' stone with a parchment plate at the top between x 240 and 468, down to y 72:
// character creation writes the typed name there in dark ink, and its art lays the plate's foot
// along y 73.
uint16_t LoginBackdrop(int x, int y) {
    constexpr int Left = 240, Right = 468, Top = 55, Bottom = 72;
    if (x < Left || x > Right || y < Top || y > Bottom) {
        return Stone(x, y);
    }
    const bool edge = x == Left || x == Right || y == Top;
    return edge ? Pack(0.12, 0.10, 0.08) : Pack(0.90, 0.84, 0.66);
}

uint16_t Frame(int x, int y, int width, int height) {
    const int edge = std::min(std::min(x, y), std::min(width - 1 - x, height - 1 - y));
    if (edge == 0) {
        return Pack(0.12, 0.10, 0.08);
    }
    if (edge < 3) {
        return Pack(0.75, 0.62, 0.35);
    }
    return Stone(x, y);
}

void WriteDemoGumpArt(const std::filesystem::path& folder) {
    IndexWriter gumps;
    AddPicture(gumps, 0, 1, 1, [](int, int) { return uint16_t{0x7FFF}; });
    // The nine pieces of a resizable background, cut from one 72 x 72 framed square.
    const int offsets[3] = {0, 12, 60};
    const int sizes[3] = {12, 48, 12};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int left = offsets[column];
            const int top = offsets[row];
            AddPicture(gumps, 9200 + row * 3 + column, sizes[column], sizes[row],
                       [=](int x, int y) { return Frame(x + left, y + top, 72, 72); });
        }
    }
    AddPicture(gumps, 2310, 270, 170, [](int x, int y) { return Frame(x, y, 270, 170); });
    const auto button = [](double shade) {
        return [shade](int x, int y) {
            const bool inside = x >= 3 && y >= 3 && x < 37 && y < 17;
            return inside ? Pack(shade, shade * 0.8, 0.2) : Frame(x, y, 40, 20);
        };
    };
    // The colour picker's confirm button, pressed one pixel lower.
    const uint16_t okInk = Pack(0.12, 0.10, 0.08);
    AddPicture(gumps, 2311, 40, 20, WithLabel(button(0.55), 40, 20, "OK", okInk));
    AddPicture(gumps, 2312, 40, 20, WithLabel(button(0.35), 40, 20, "OK", okInk, 1));
    AddPicture(gumps, 2313, 40, 20, WithLabel(button(0.70), 40, 20, "OK", okInk));
    AddPicture(gumps, 2117, 10, 14, [](int, int y) { return Pack(0.6, 0.6, 0.65 - y * 0.02); });
    AddPicture(gumps, 2118, 10, 14, [](int, int y) { return Pack(0.8, 0.8, 0.85 - y * 0.02); });
    AddPicture(gumps, 3604, 64, 64, Stone);
    AddDemoRadarArt(gumps);
    // The main menu's backdrop, opaque everywhere: the menu takes the pointer wherever its art is.
    AddPicture(gumps, 5500, 640, 480, LoginBackdrop);
    AddDemoControlArt(gumps);
    AddDemoLoginArt(gumps);
    AddDemoServerListArt(gumps);
    AddDemoOptionsArt(gumps);
    AddDemoBookArt(gumps);
    AddDemoShopArt(gumps);
    AddDemoMapArt(gumps);
    AddDemoContainerArt(gumps);
    AddDemoCreationArt(gumps);
    AddDemoPaperdollArt(gumps);
    AddDemoBulletinBoardArt(gumps);
    AddDemoJournalArt(gumps);
    AddDemoTipsArt(gumps);
    AddDemoMahjongArt(gumps);
    AddDemoHouseArt(gumps);
    AddDemoStatusArt(gumps);
    AddDemoMessengerArt(gumps);
    AddDemoChatArt(gumps);
    AddDemoTradeArt(gumps);
    AddDemoEffectGumpArt(gumps);
    AddDemoWindowArt(gumps);
    gumps.Write(folder / "gumpidx.mul", folder / "gumpart.mul");
}

// The "tooltips" table: entry n is the tooltip of id 100000 + n, as the login screens ask for them.
std::vector<std::u16string> DemoTooltipTexts() {
    const std::map<int32_t, std::u16string> texts = {
        {0, u"Manage your account"},
        {1, u"Register a new account"},
        {2, u"Get support"},
        {5, u"Play the introduction"},
        {6, u"Show the credits"},
        {8, u"Log in"},
        {9, u"Your account name"},
        {10, u"Your password"},
        {11, u"Quit"},
        {15, u"Choose the marked server"},
        {18, u"Back"},
        {19, u"Next"},
        {22, u"Your character"},
        {23, u"An empty place for a character"},
        {24, u"Delete the marked character"},
        {25, u"Make a new character"},
        {26, u"Back to the servers"},
        {27, u"Play the marked character"},
        {35, u"Hair colour"},
        {36, u"Hair style"},
        {37, u"Facial hair"},
        {38, u"Change the gender"},
        {39, u"Skin tone"},
        {40, u"Shirt colour"},
        {41, u"Pants colour"},
        {42, u"Skirt colour"},
        {43, u"The character's name"},
        {44, u"Back"},
        {45, u"Next"},
        {58, u"Sort by ping"},
        {59, u"Sort by load"},
        {60, u"Sort by time zone"},
    };
    std::vector<std::u16string> table(static_cast<size_t>(texts.rbegin()->first + 1));
    for (const auto& [index, text] : texts) {
        table[static_cast<size_t>(index)] = text;
    }
    return table;
}

// The "gt_2400" table: the lists' scroll arrows (arts 2435 and 2437) and the macro page's new, delete,
// previous and next buttons (arts 2460, 2463, 2466 and 2469) tell what they do.
// Entry n of "gt_2000" is the tooltip of art 2000 + n: the skills window's use buttons, which no
// other window draws, in both their looks.
std::vector<std::u16string> DemoSkillUseButtonTooltips() {
    std::vector<std::u16string> table(105);
    table[103] = table[104] = u"Use this skill";
    return table;
}

std::vector<std::u16string> DemoMacroButtonTooltips() {
    std::vector<std::u16string> table(70);
    table[35] = u"Scroll up";
    table[37] = u"Scroll down";
    table[60] = u"Add a new macro";
    table[63] = u"Delete this macro";
    table[66] = u"Show the previous macro";
    table[69] = u"Show the next macro";
    return table;
}

// Labels and property titles name a thing by the localised string of its graphic: every graphic the
// demo's tile data names gets one, unless a string of its own was given above.
void AddDemoTileNames(std::map<int32_t, std::string>& strings) {
    TileDataWriter tiles = DemoTileData();
    for (int32_t graphic = 0; graphic < TileCount; ++graphic) {
        const char* name = tiles.Static(graphic).name;
        const size_t length = strnlen(name, TileNameLength);
        if (length > 0) {
            strings.emplace(1020000 + graphic, std::string(name, length));
        }
    }
}

void WriteDemoStrings(const std::filesystem::path& folder) {
    std::map<int32_t, std::string> strings;
    // The skills' localised names, which skill icons show.
    for (int32_t skill = 0; skill < DemoSkillCount; ++skill) {
        strings[1044060 + skill] = std::string(DemoSkillName(skill));
    }
    strings[500000] = "Welcome to the demo world.";
    strings[500001] = "Connecting...";
    strings[500002] = "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65 \xE2\x80\x94 d\xC3\xA9j\xC3\xA0 vu";
    strings[1042971] = "~1_NOTHING~";
    // The menu bar's buttons.
    strings[3000430] = "Map";
    strings[3001020] = "Paperdoll";
    strings[3000431] = "Inventory";
    strings[3000129] = "Journal";
    strings[3000130] = "Skills";
    strings[3000131] = "Chat";
    strings[3000134] = "Help";
    // The status window's tooltips, by the figure under the pointer: the statistics, the hits, stamina
    // and mana, the cap, luck and load, damage, gold and pets, and the five resistances beside their
    // coloured squares.
    constexpr std::array<const char*, 17> StatusTooltips = {
        "Strength",        "Dexterity",   "Intelligence", "Hit Points",    "Stamina",      "Mana",
        "Statistics Cap",  "Luck",        "Weight",       "Damage",        "Gold",         "Followers",
        "Physical Resist", "Fire Resist", "Cold Resist",  "Poison Resist", "Energy Resist"};
    for (size_t i = 0; i < StatusTooltips.size(); ++i) {
        strings[1061146 + static_cast<int32_t>(i)] = StatusTooltips[i];
    }
    // The context help window's title and buttons.
    strings[3010000] = "Context Help";
    strings[3010002] = "Back";
    strings[3010003] = "Index";
    strings[3010004] = "Topics Read";
    strings[3010005] = "Search";
    // Names of the demo world's pieces, by their graphic, for the property window and labels.
    strings[1020000 + 0x0006] = "wall";
    strings[1020000 + 0x0E42] = "chest";
    // The chest's coins and potion have no property list: their titles are these names.
    strings[1020000 + 0x0EED] = "gold coin";
    strings[1020000 + 0x0F0E] = "healing potion";
    // The vendor's books have no property list either: the shop names them by their graphic.
    strings[1020000 + 0x0FF0] = "book";
    strings[1020000 + 0x0EFA] = "spellbook";
    // A click on a piece of the world's scenery, or the pointer resting on it, shows its name.
    strings[1020000 + 0x0CCA] = "tree";
    strings[1020000 + 0x0A12] = "torch";
    strings[1020000 + 0x0519] = "cobblestones";
    strings[1020000 + 0x0749] = "stairs";
    strings[1020000 + 0x0675] = "door";
    strings[1020000 + 0x05B3] = "roof";
    strings[1020000 + 0x0B4E] = "chair";
    // The mahjong table stands on the planks' graphic; a click on it asks for the name.
    strings[1020000 + 0x0721] = "wooden planks";
    strings[1020000 + 0x0E75] = "backpack";
    AddDemoLoginStrings(strings);
    AddDemoTileNames(strings);
    AddDemoCreationStrings(strings);
    AddDemoMahjongStrings(strings);
    AddDemoHouseStrings(strings);
    AddDemoPropertyStrings(strings);
    AddDemoHelpStrings(strings);
    AddDemoServerListStrings(strings);
    WriteBytes(folder / "cliloc.enu", EncodeCliloc(strings));
    WriteDemoHelpIndex(folder);
    WriteBytes(folder / "langcode.iff", EncodeLanguageCodes({{"enu", 101, "English", "United States"},
                                                             {"deu", 7, "German", "Germany"}}));
    strings[1044579] = "Select a server";
    strings[1044577] = "Ping";
    strings[1044578] = "Loss";
    for (const char* name : {"intro", "optnqxgt"}) {
        StringTableSpec table;
        table.languageCode = "enu";
        table.internalName = name;
        table.strings = {u"Welcome to the demo.", u"Take a walk around.", u"\u00C0 bient\u00F4t!"};
        WriteBytes(folder / (std::string(name) + ".enu"), EncodeStringTable(table));
    }
    // Entry n of these tables is the tooltip of interface art base + n. A text in them shows over every
    // window drawn with that art, so only buttons that mean the same wherever they are have one: the
    // macro page's, the colour picker's confirm button, the lists' scroll arrows, and the skills
    // window's use buttons and the paperdoll's logout button, whose art no other window uses.
    for (const char* name :
         {"gt_0000", "gt_1010", "gt_2000", "gt_2310", "gt_2400", "gt_4000", "gt_5000", "gt_5400"}) {
        StringTableSpec table;
        table.languageCode = "enu";
        table.internalName = name;
        if (std::string_view(name) == "gt_2400") {
            table.strings = DemoMacroButtonTooltips();
        } else if (std::string_view(name) == "gt_2310") {
            table.strings = {u"", u"Use this colour"};
        } else if (std::string_view(name) == "gt_2000") {
            table.strings = DemoSkillUseButtonTooltips();
            constexpr size_t PaperdollLogout = 2009 - 2000;
            table.strings[PaperdollLogout] = u"Log out to the main menu";
        }
        WriteBytes(folder / (std::string(name) + ".enu"), EncodeStringTable(table));
    }
    StringTableSpec tooltips;
    tooltips.languageCode = "enu";
    tooltips.internalName = "tooltips";
    tooltips.strings = DemoTooltipTexts();
    WriteBytes(folder / "tooltips.enu", EncodeStringTable(tooltips));
    WriteDemoChatTable(folder);
    WriteDemoOptionsTable(folder);
    WriteDemoCredits(folder);
    WriteDemoCreationFiles(folder);
}

} // namespace

void WriteDemoUnicodeFonts(const std::string& installFolder) {
    const std::filesystem::path folder = installFolder;
    WriteBytes(folder / "unifont.mul", DemoUnicodeFont(UnicodeFontStyle::Plain));
    WriteBytes(folder / "unifont1.mul", DemoUnicodeFont(UnicodeFontStyle::Bold));
    WriteBytes(folder / "unifont2.mul", DemoUnicodeFont(UnicodeFontStyle::Slanted));
}

namespace {

void WriteArtAndTextInto(const std::filesystem::path& folder) {
    std::array<std::optional<AsciiFontSpec>, 25> fonts;
    for (size_t slot = 0; slot < fonts.size(); ++slot) {
        fonts[slot] =
            DemoAsciiFont(slot == JournalFont ? JournalInk : GlyphInk, slot == ShadowedFont ? GlyphShadow : 0,
                          slot == SystemLineFont ? GlyphOutline : 0);
    }
    WriteBytes(folder / "fonts.mul", EncodeFontsFile(fonts));
    WriteDemoUnicodeFonts(folder.string());
    WriteBytes(folder / "hues.mul", DemoHues());
    WriteDemoGumpArt(folder);
    WriteDemoStrings(folder);
}

} // namespace

void WriteDemoArtAndText(const std::string& installFolder) {
    CopyWrittenOnce("demo-art-and-text", installFolder, WriteArtAndTextInto);
}

void WriteDemoDataFilesAndArt(const std::string& installFolder) {
    WriteDemoDataFiles(installFolder);
    WriteDemoArtAndText(installFolder);
}

} // namespace testkit
