/*
 * Tests the bitmap fonts from file to pixels. The fixture encodes a small font into fonts.mul,
 * loads it and fills one hue ramp with recognisable values; tests then measure, wrap or draw text
 * into a buffer of 10 by 6 pixels and look at single pixels. Widths are tiny and known, so each
 * expected number can be worked out by hand. Drawing options are switched through the shared
 * option values, which is why the state is reset after each test.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"

#include "resources/ascii_font.h"
#include "resources/hue_table.h"
#include "resources/table_patches.h"
#include "settings/option_values.h"
#include "testkit/file_bytes.h"
#include "testkit/fonts_writer.h"

#include <optional>
#include <vector>

namespace {

constexpr uint16_t Grey = 0x4210; // r = g = b = 16
constexpr uint16_t Red = 0x7C00;
// Neither the test glyphs nor the hue ramp produce this value, so a pixel that still holds it was
// not drawn.
constexpr uint16_t Background = 0x0123;
constexpr int32_t Hue = 5;

// Font 0 (partial hue) and font 4 (full hue): glyphs 2 wide and 3 high whose left column is grey and
// right column red; "g" hangs one row below the pen; "." is 1 wide; "W" is 4 wide.
testkit::AsciiFontSpec TestFont() {
    testkit::AsciiFontSpec font = testkit::BlockAsciiFont(2, 3, Grey);
    // Glyphs are indexed by character code minus 32. Index 0 is the space, which gets its own
    // one-row glyph below and has no second or third row to colour.
    for (size_t i = 1; i < font.size(); ++i) {
        for (size_t row = 0; row < 3; ++row) {
            font[i].pixels[row * 2 + 1] = Red;
        }
    }
    // The fields are width, height, rows below the pen, and pixels row by row. These replacements
    // must follow the loop, which assumes glyphs 2 wide and 3 high.
    font[' ' - 32] = {2, 1, 0, {0, 0}};
    font['.' - 32] = {1, 1, 0, {Grey}};
    font['W' - 32] = {4, 1, 0, {Grey, Grey, Grey, Grey}};
    font['g' - 32] = {2, 3, 1, {Grey, Red, Grey, Red, Grey, Red}};
    // A glyph of width 0 inside the valid code range, which HasGlyph must treat as absent.
    font[0xE9 - 32] = {0, 0, 0, {}};
    return font;
}

class AsciiFonts : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // Slots left without a value are written as empty ones, so fonts other than 0 and 4 count
        // as not loaded.
        std::array<std::optional<testkit::AsciiFontSpec>, 25> slots;
        slots[0] = TestFont();
        slots[4] = TestFont();
        testkit::WriteBytes(Install() / "fonts.mul", testkit::EncodeFontsFile(slots));
        DataFile::Init();
        // The file must be on disk by now, because LoadAll ends the program when it is missing.
        AsciiFont::LoadAll();
        // Hue numbers start at one, so hue 5 is table row 4. Each ramp entry carries its own
        // index, so a drawn pixel of 0x1010 shows that entry 16 was used.
        auto& ramp = HueTable()[Hue - 1].colours;
        for (size_t i = 0; i < ramp.size(); ++i) {
            ramp[i] = static_cast<uint16_t>(0x1000 + i);
        }
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }

    std::vector<uint16_t> buffer = std::vector<uint16_t>(10 * 6, Background);
    uint16_t At(int x, int y) const { return buffer[static_cast<size_t>(y * 10 + x)]; }
    const ClipRect whole{0, 0, 10, 6};
};

TEST_F(AsciiFonts, SlotsAndGlyphsAnswerWhatTheFileHolds) {
    EXPECT_TRUE(AsciiFont::IsLoaded(0));
    EXPECT_TRUE(AsciiFont::IsLoaded(4));
    EXPECT_FALSE(AsciiFont::IsLoaded(1)) << "absent slot";
    EXPECT_FALSE(AsciiFont::IsLoaded(24));
    EXPECT_FALSE(AsciiFont::IsLoaded(25));
    EXPECT_FALSE(AsciiFont::IsLoaded(-1));
    EXPECT_TRUE(AsciiFont::HasGlyph(0, 'a'));
    EXPECT_FALSE(AsciiFont::HasGlyph(0, 256));
    EXPECT_FALSE(AsciiFont::HasGlyph(0, 31));
    EXPECT_FALSE(AsciiFont::HasGlyph(0, 0xE9)) << "width 0";
    EXPECT_FALSE(AsciiFont::HasGlyph(1, 'a'));
    EXPECT_EQ(AsciiFont::Slot(0)->partialHue, 1);
    EXPECT_EQ(AsciiFont::Slot(4)->partialHue, 0);
}

TEST_F(AsciiFonts, MeasuringSumsWidthsAndStacksOffsets) {
    int32_t width = 0, height = 0, baseline = 0;
    // The widths are 2 + 2 + 1 = 5, and the control character adds nothing.
    EXPECT_EQ(AsciiFont::MeasureText(0, "ag.\x01", &width, &height, &baseline), 1);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4) << "three rows above the pen and one below";
    EXPECT_EQ(baseline, 2);
    EXPECT_EQ(AsciiFont::MeasureText(3, "a", &width, &height, &baseline), 0);
    // Only the first two characters are measured: 4 + 1 = 5. The a would make it 7.
    EXPECT_EQ(AsciiFont::TextWidth(0, 2, "W.a"), 5);
    EXPECT_EQ(AsciiFont::CharWidth(0, 20), 0);
    // Two glyphs take 4 of the 5 pixels, and a third would need 6.
    EXPECT_EQ(AsciiFont::CountFittingChars(0, "aaaa", 5), 2);
}

TEST_F(AsciiFonts, LineBreaksAndWrapping) {
    struct Case {
        const char* text;
        int32_t width;
        int32_t expected;
    };
    // Letters and spaces are 2 wide here, and the answer is the index of the last character kept
    // on the line, or -1 if all fits. In the first row "ab " fills 6 pixels and c overflows, so
    // the break falls on the space at index 2 and the answer is 1.
    const Case cases[] = {
        {"ab cd", 6, 1},     // the character before the space
        {"ab cd", 20, -1},   // fits
        {"abcdef", 6, 2},    // no space: the character before the overflowing one
        {" bcdef", 6, 2},    // a space at index 0 is no break point
        {"ab cd ef", 12, 4}, // the last space seen
        {"ab cd ef", 11, 4}, // the overflowing space is itself the break
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiFont::FindLineBreak(0, c.text, c.width), c.expected) << c.text << " in " << c.width;
    }
    int32_t width = 0, height = 0, baseline = 0;
    EXPECT_EQ(AsciiFont::MeasureTextWrapped(0, "ab cd ef", 6, &width, &height, &baseline, 0), 1);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 9) << "three lines of three rows";
    EXPECT_EQ(baseline, 2);
    // The continuation lines take 2 pixels of indent plus 4 of text, which makes them wider than
    // the first line's 4.
    EXPECT_EQ(AsciiFont::MeasureTextWrapped(0, "ab cd ef", 8, &width, &height, &baseline, 1), 1);
    EXPECT_EQ(width, 6) << "a continuation line indented by one space";
    EXPECT_EQ(AsciiFont::MeasureTextWrapped(0, nullptr, 8, &width, &height, &baseline, 0), 0);
    // No glyph of width 2 fits into 1 pixel, so wrapping has to move on regardless or it would
    // never finish.
    const std::string longWord(300, 'a');
    EXPECT_EQ(AsciiFont::MeasureTextWrapped(0, longWord.c_str(), 1, &width, &height, &baseline, 0), 1)
        << "a word longer than the line ends";
}

TEST_F(AsciiFonts, WrappedCharacterPositions) {
    struct Case {
        int32_t n, x, y;
    };
    // Letters on the second line start again at x 0, three rows down. Index 5 is the end of the
    // text and gives the place after the d, 2 + 2 = 4.
    const Case cases[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0} /* the dropped space */,
                          {3, 0, 3}, {4, 2, 3}, {5, 4, 3}};
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        AsciiFont::GetWrappedCharPos(0, c.n, "ab cd", 6, &x, &y);
        EXPECT_EQ(x, c.x) << c.n;
        EXPECT_EQ(y, c.y) << c.n;
    }
    // A line takes three rows, so a height of 4 holds only ab, two characters. With 3 as the last
    // argument the second line is let in too, and all five fit.
    EXPECT_EQ(AsciiFont::FitTextInBox(0, "ab cd", 6, 4, 0), 2);
    EXPECT_EQ(AsciiFont::FitTextInBox(0, "ab cd", 6, 4, 3), 5);
}

TEST_F(AsciiFonts, HueZeroKeepsColoursAndPartialHueOnlyChangesGreys) {
    // With the pen on row 2, the three-row glyph covers rows 0 to 2.
    AsciiFont::DrawText(0, 2, 0, 0, "a", buffer.data(), 10, whole);
    EXPECT_EQ(At(0, 0), Grey);
    EXPECT_EQ(At(1, 0), Red);
    EXPECT_EQ(At(2, 0), Background);

    AsciiFont::DrawText(0, 2, 0, Hue, "a", buffer.data(), 10, whole);
    EXPECT_EQ(At(0, 0), 0x1000 + 16) << "grey hued by its red channel";
    EXPECT_EQ(At(1, 0), Red) << "partial hue keeps colours";

    AsciiFont::DrawText(0, 2, 4, Hue, "a", buffer.data(), 10, whole);
    // Pure red has 31 in its red channel and so picks the last ramp entry.
    EXPECT_EQ(At(1, 0), 0x1000 + 31) << "full hue colours every pixel";
}

TEST_F(AsciiFonts, GlyphsStopAtTheClipRectangle) {
    // The glyphs would cover columns 0 to 1, 2 to 3 and 4 to 5. The clip ends before column 5, so
    // the third is left out whole, not drawn by half.
    AsciiFont::DrawText(0, 2, 4, 0, "aaa", buffer.data(), 10, {0, 0, 5, 6});
    EXPECT_EQ(At(3, 0), Red) << "second glyph";
    EXPECT_EQ(At(4, 0), Background) << "the third would cross the right edge";
    EXPECT_EQ(AsciiFont::DrawGlyph(4, -1, 2, 0, 'a', buffer.data(), 10, whole), 0) << "left of the clip";
    EXPECT_EQ(AsciiFont::DrawGlyph(4, 0, 40, 0, 'a', buffer.data(), 10, whole), 2)
        << "no row inside still counts its width";
    // Earlier draws left pixels behind, and the check on row 1 below needs a fresh background.
    std::fill(buffer.begin(), buffer.end(), Background);
    AsciiFont::DrawText(0, 0, 4, 0, "a", buffer.data(), 10, {0, 0, 10, 6});
    EXPECT_EQ(At(0, 0), Grey) << "the glyph's last row lands on the pen's row";
    EXPECT_EQ(At(0, 1), Background);
}

TEST_F(AsciiFonts, EllipsisCutsTheTextAndSkipsEmptyGlyphs) {
    // Three dots need 3 of the 7 pixels, leaving 4 for two letters. Those fill columns 0 to 3 and
    // the dots columns 4 to 6, one pixel high on the pen's row.
    AsciiFont::DrawTextEllipsis(0, 2, 4, 0, "aaaaaa", buffer.data(), 10, {0, 0, 7, 6});
    // 4 pixels of text, then three 1-pixel dots.
    EXPECT_EQ(At(3, 0), Red);
    EXPECT_EQ(At(4, 2), Grey);
    EXPECT_EQ(At(6, 2), Grey);
    EXPECT_EQ(At(7, 2), Background);
}

TEST_F(AsciiFonts, ShadedFontsDarkenRowByRow) {
    TheOptionValues().shadedFonts = true;
    AsciiFont::DrawText(0, 2, 4, 0, "a", buffer.data(), 10, whole);
    EXPECT_EQ(At(0, 0), Grey) << "row 0: d = 0";
    // Grey holds 16 in each channel, and 15 in all three packs to 0x3DEF.
    EXPECT_EQ(At(0, 1), 0x3DEF) << "row 1: each channel less 1";
    // 0x7821 unpacks to red 30, green 1 and blue 1, so darkening a channel that is already empty
    // ends at 1 and does not wrap below zero.
    EXPECT_EQ(At(1, 2), 0x7821) << "red 31 - 1; empty channels stay 1";
}

TEST_F(AsciiFonts, ShadingCountsRowsFromTheFirstDrawnOne) {
    TheOptionValues().shadedFonts = true;
    AsciiFont::DrawText(0, 2, 4, 0, "a", buffer.data(), 10, {0, 1, 10, 6});
    EXPECT_EQ(At(0, 0), Background) << "cut by the clip rectangle";
    EXPECT_EQ(At(0, 1), Grey) << "the first drawn row is not darkened";
    EXPECT_EQ(At(0, 2), 0x3DEF) << "the second drawn row is one step darker";
}

TEST_F(AsciiFonts, WrappingBreaksAtAnOverflowingSpace) {
    int32_t x = -1, y = -1;
    // "ab cd" takes 10 pixels and the space at index 5 would reach 12, past 11. That space is
    // dropped, so index 6 opens the second line.
    AsciiFont::GetWrappedCharPos(0, 6, "ab cd ef", 11, &x, &y);
    EXPECT_EQ(x, 0) << "ab cd fills the first line";
    EXPECT_EQ(y, 3);
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureTextWrapped(0, "ab cd ef", 11, &width, &height, &baseline, 0);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 6) << "two lines of three rows";
}

TEST_F(AsciiFonts, In565ModeDrawnPixelsAreConverted) {
    TheOptionValues().use565 = true;
    AsciiFont::DrawText(0, 2, 4, 0, "a", buffer.data(), 10, whole);
    // In 565 the red channel sits one bit higher than in 555, which moves 0x7C00 to 0xF800.
    EXPECT_EQ(At(1, 0), 0xF800);
}

TEST_F(AsciiFonts, MissingFontIsReportedOnce) {
    // Slot 7 is empty in the test file. The second draw must add no further box, and neither may
    // touch the buffer.
    AsciiFont::DrawText(0, 2, 7, 0, "a", buffer.data(), 10, whole);
    AsciiFont::DrawText(0, 2, 7, 0, "a", buffer.data(), 10, whole);
    ASSERT_EQ(display->messageBoxes.size(), 1u);
    EXPECT_EQ(display->messageBoxes[0].text, "Missing Font!");
    EXPECT_EQ(display->messageBoxes[0].caption, "Error");
    EXPECT_EQ(buffer, std::vector<uint16_t>(60, Background));
}

TEST_F(AsciiFonts, OverlayReplacesAFontWithoutPartialHue) {
    // The patch glyphs are 3 wide where the file's are 2, so the width tells which version is in
    // use.
    const std::vector<uint8_t> glyphs = testkit::EncodeAsciiFontGlyphs(testkit::BlockAsciiFont(3, 1, Red));
    ReplaceAsciiFont(0, glyphs);
    EXPECT_EQ(AsciiFont::CharWidth(0, 'a'), 3);
    EXPECT_EQ(AsciiFont::Slot(0)->partialHue, 0);
    // 100 bytes cannot hold the full set of glyphs. The patch is dropped as a whole, and the font
    // already in the slot stays usable.
    ReplaceAsciiFont(0, std::span(glyphs).first(100));
    EXPECT_EQ(AsciiFont::CharWidth(0, 'a'), 3) << "a cut-off patch changes nothing";
}

TEST(AsciiFontsFile, CutOffFileKeepsTheWholeSlotsBeforeIt) {
    std::array<std::optional<testkit::AsciiFontSpec>, 25> slots;
    slots[0] = TestFont();
    slots[1] = TestFont();
    std::vector<uint8_t> bytes = testkit::EncodeFontsFile(slots);
    // An empty slot takes one byte, so 23 removes slots 2 to 24, and 10 more cut into the end of
    // font 1. Font 0 is complete and must survive.
    bytes.resize(bytes.size() - 23 - 10); // the 23 empty slots after it, then into font 1
    const auto fonts = AsciiFont::ReadFontsFile(bytes);
    EXPECT_NE(fonts[0], nullptr);
    EXPECT_EQ(fonts[1], nullptr);
}

using AsciiFontsDeath = InstallFixture;

TEST_F(AsciiFontsDeath, MissingFileEndsTheProgram) {
    DataFile::Init();
    // The statement runs in a child process, so its exit does not stop the test program. This
    // suite uses the plain install fixture because the one above would write fonts.mul. The empty
    // pattern accepts any error output.
    EXPECT_EXIT(AsciiFont::LoadAll(), testing::ExitedWithCode(1), "");
}

} // namespace
