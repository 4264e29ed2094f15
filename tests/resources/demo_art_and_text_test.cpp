#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "core/wide_string.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/localisation.h"
#include "resources/skill_names.h"
#include "resources/string_table.h"
#include "resources/text_drawing.h"
#include "resources/tile_data.h"
#include "resources/unicode_font.h"
#include "testkit/colour_contrast.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_data_files.h"
#include "testkit/png_writer.h"
#include "testkit/tiledata_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

class DemoArtAndText : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
        LoadHues();
        AsciiFont::LoadAll();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

int CountInk(const std::vector<uint16_t>& pixels, int left, int right, int width) {
    int ink = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int x = static_cast<int>(i) % width;
        ink += x >= left && x < right && pixels[i] != 0 ? 1 : 0;
    }
    return ink;
}

TEST_F(DemoArtAndText, FontsHaveLegibleGlyphsForAsciiAndLatin1) {
    for (int code = 33; code < 256; ++code) {
        if (code >= 0x7F && code <= 0xA0) {
            continue;
        }
        EXPECT_TRUE(AsciiFont::HasGlyph(3, code)) << code;
        EXPECT_TRUE(UnicodeFontHasGlyph(static_cast<char16_t>(code))) << code;
    }
    EXPECT_TRUE(AsciiFont::IsLoaded(24));
    SetUnicodeFont(1);
    EXPECT_EQ(GetUnicodeFont(), 1);
    SetUnicodeFont(0);
}

TEST_F(DemoArtAndText, HuesWindowArtAndStringsLoad) {
    EXPECT_NE(HueTable()[0].colours[31], HueTable()[0].colours[0]);
    EXPECT_NE(HueTable()[1].colours[20], HueTable()[0].colours[20]) << "neighbouring hues differ";
    int32_t width = 0, height = 0;
    EXPECT_TRUE(GetGumpArtSize(2310, &width, &height));
    EXPECT_EQ(width, 270);
    for (int32_t id = 9200; id <= 9208; ++id) {
        EXPECT_TRUE(GetGumpArtSize(id, &width, &height)) << id;
    }
    InitLocalisation();
    WideString text;
    GetCliloc(text, 500000, 0);
    EXPECT_EQ(std::u16string(text.c_str()), u"Welcome to the demo world.");
    EXPECT_NE(GetStringTable("intro", "enu", "intro", false, false, true), nullptr);
}

// Art that windows tile behind their text (tooltips, the property window) has no edge of its own: one
// colour all over, so that its copies do not rule lines through the words.
TEST_F(DemoArtAndText, TiledTextBackgroundsHaveNoEdges) {
    for (const int32_t id : {9274}) {
        SCOPED_TRACE(id);
        int32_t width = 0, height = 0;
        ASSERT_TRUE(GetGumpArtSize(id, &width, &height));
        const uint16_t face = GetGumpArtPixel(id, width / 2, height / 2);
        EXPECT_NE(face, 0);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                ASSERT_EQ(GetGumpArtPixel(id, x, y), face) << x << ", " << y;
            }
        }
    }
}

// A label or a property title names a thing by the localised string of its graphic.
TEST_F(DemoArtAndText, EveryNamedGraphicOfTheDemoHasItsLocalisedName) {
    InitLocalisation();
    testkit::TileDataWriter tiles = DemoTileData();
    int named = 0;
    for (int32_t graphic = 0; graphic < TileCount; ++graphic) {
        const char* name = tiles.Static(graphic).name;
        if (strnlen(name, TileNameLength) == 0) {
            continue;
        }
        ++named;
        WideString text;
        GetCliloc(text, 1020000 + graphic, 0);
        EXPECT_EQ(std::u16string(text.c_str()).find(u"Not Found"), std::u16string::npos)
            << "graphic " << graphic;
    }
    EXPECT_GT(named, 10);
    const struct {
        int32_t graphic;
        const char16_t* name;
    } hovered[] = {
        {0x0E75, u"backpack"},     {0x1517, u"shirt"}, {0x1539, u"trousers"}, {0x14EB, u"map"},
        {0x0519, u"cobblestones"}, {0x0006, u"wall"}, // a string of its own, not the tile data's "stone wall"
    };
    for (const auto& thing : hovered) {
        WideString text;
        GetCliloc(text, 1020000 + thing.graphic, 0);
        EXPECT_EQ(std::u16string(text.c_str()), thing.name) << thing.graphic;
    }
}

// A skill icon shows the skill's localised name: the demo's are the names its skills file lists.
TEST_F(DemoArtAndText, EachSkillsLocalisedNameIsItsName) {
    InitLocalisation();
    LoadSkillNames();
    ASSERT_EQ(SkillNames().count, 54);
    for (int32_t skill = 0; skill < SkillNames().count; ++skill) {
        WideString text;
        GetCliloc(text, 1044060 + skill, 0);
        const std::string name = SkillNames().names[static_cast<size_t>(skill)].data();
        EXPECT_EQ(std::u16string(text.c_str()), std::u16string(name.begin(), name.end())) << skill;
    }
}

// Entry n of a "gt_" table is the tooltip of interface art base + n: a text there would show over
// every window drawn with that art, the paperdoll's background among them. Only buttons that mean the
// same wherever they stand say what they do: the lists' scroll arrows (2435, 2437), the macro page's
// new, delete, previous and next buttons (2460, 2463, 2466, 2469), the colour picker's confirm button
// (2311), the paperdoll's logout button (2009) and the skills window's use buttons (2103, 2104).
TEST_F(DemoArtAndText, TheInterfaceArtTooltipTablesHoldOnlyTheTextsOfButtonsThatMeanTheSameEverywhere) {
    InitLocalisation();
    const std::map<std::string, std::set<int32_t>> withText = {
        {"gt_2000", {9, 103, 104}}, {"gt_2310", {1}}, {"gt_2400", {35, 37, 60, 63, 66, 69}}};
    for (const char* name :
         {"gt_0000", "gt_1010", "gt_2000", "gt_2310", "gt_2400", "gt_4000", "gt_5000", "gt_5400"}) {
        const auto table = GetStringTable(name, "enu", name, false, false, false);
        ASSERT_NE(table, nullptr) << name << " is written, so that the program finds its table";
        const auto found = withText.find(name);
        for (int32_t entry = 0; entry < table->GetCount(); ++entry) {
            const bool button = found != withText.end() && found->second.contains(entry);
            const bool empty = table->GetEntry(entry) == nullptr || table->GetEntry(entry)->IsEmpty();
            EXPECT_EQ(empty, !button) << name << " entry " << entry;
        }
    }
}

TEST_F(DemoArtAndText, TextAndArtDrawIntoAPicture) {
    constexpr int Width = 320;
    constexpr int Height = 120;
    std::vector<uint16_t> picture(Width * Height, 0);
    DrawGumpArt(Blit_Copy, 2310, 0, 0, picture.data(), Width, Height);
    AsciiFont::DrawText(10, 20, 3, 0, "ASCII: The quick brown fox, 0123456789!", picture.data(), Width,
                        {0, 0, Width, Height});
    AsciiFont::DrawText(10, 36, 3, 34, "Hued: \xC0 la carte, na\xEFve, S\xE3o Paulo", picture.data(), Width,
                        {0, 0, Width, Height});
    DrawUnicodeText(picture.data(), Width, u"Unicode: \u00C9t\u00E9 \u00E0 Z\u00FCrich, \u00BFqu\u00E9?", 10,
                    44, 0x7FE0, {0, 0, Width, Height});
    PushTextStyle(TextStyleUnderline | TextStyleBold);
    DrawUnicodeText(picture.data(), Width, u"Bold and underlined", 10, 64, 0x03FF, {0, 0, Width, Height});
    PopTextStyle();
    EXPECT_GT(CountInk(picture, 10, 200, Width), 1000);
    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        testkit::WriteFramePng(std::string(folder) + "/demo_text.png", picture, Width, Height,
                               platform::PixelLayout::Rgb555);
    }
}

// System lines are drawn over the world in their hue: a letter that reads poorly on the ground below
// (dark green on grass) is ringed in a dark rim all round, so that the ground never touches it and the
// rim stands out from the ground.
TEST_F(DemoArtAndText, SystemLinesAreRingedAgainstTheGround) {
    constexpr int Width = 480;
    constexpr int Height = 30;
    // Grass and a light road.
    const uint16_t grounds[] = {0x2A65, 0x4E73};
    for (const uint16_t ground : grounds) {
        for (const int32_t hue : {0, 33}) {
            std::vector<uint16_t> picture(Width * Height, ground);
            AsciiFont::DrawText(2, 10, 3, hue,
                                "There is currently 1 call in the global queue that you can answer.",
                                picture.data(), Width, {0, 0, Width, Height});
            const auto drawn = [&](uint16_t pixel) { return pixel != ground; };
            uint16_t rim = 0x7FFF;
            for (const uint16_t pixel : picture) {
                if (drawn(pixel) && testkit::RelativeLuminance(pixel) < testkit::RelativeLuminance(rim)) {
                    rim = pixel;
                }
            }
            int rimPixels = 0, groundBesideLetters = 0;
            for (int y = 1; y + 1 < Height; ++y) {
                for (int x = 1; x + 1 < Width; ++x) {
                    const uint16_t pixel = picture[static_cast<size_t>(y * Width + x)];
                    rimPixels += pixel == rim ? 1 : 0;
                    if (!drawn(pixel) || pixel == rim) {
                        continue;
                    }
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            groundBesideLetters +=
                                drawn(picture[static_cast<size_t>((y + dy) * Width + x + dx)]) ? 0 : 1;
                        }
                    }
                }
            }
            EXPECT_GT(rimPixels, 200) << "hue " << hue << " on " << ground;
            EXPECT_GE(testkit::ContrastRatio(rim, ground), 4.5) << "hue " << hue << " on " << ground;
            EXPECT_EQ(groundBesideLetters, 0) << "hue " << hue << " on " << ground;
        }
    }
}

} // namespace
