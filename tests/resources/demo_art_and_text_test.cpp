#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "core/wide_string.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/localisation.h"
#include "resources/string_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_data_files.h"
#include "testkit/png_writer.h"

#include <algorithm>
#include <cstdlib>

namespace {

class DemoArtAndText : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        WriteDemoDataFiles(Install().string());
        testkit::WriteDemoArtAndText(Install().string());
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

} // namespace
