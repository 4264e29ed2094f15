/*
 * Draws and measures text in a small made-up font, so that expected widths, wrap points and pixels
 * can be worked out by hand. The fixture writes two font files and opens the data files; the tests
 * then change the process-wide text state, or pass a state of their own, and read the result back
 * from a 16-bit pixel buffer. Font, style, soft edge and colour codes stay set for later calls, so
 * the order of calls matters. The last tests cover an install without fonts and the parsing of
 * HTML colours.
 */
#include "testkit/install_fixture.h"

#include "core/hook_tables.h"
#include "resources/html_colours.h"
#include "resources/hue_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "testkit/file_bytes.h"
#include "testkit/unicode_font_writer.h"

#include <string>
#include <vector>

namespace {

constexpr uint16_t Ink = 0x7FFF;
constexpr int BufferWidth = 24;
constexpr int BufferHeight = 20;

// Every letter is a 2 x 2 block at x offset 0, y offset 1 (advance 3); "W" is 4 wide; the CJK
// characters are 6 wide.
testkit::UnicodeFontWriter TestFont() {
    // A string is one bitmap row. The advance is the bitmap's width plus 1, so W takes 5 pixels
    // and a CJK character 7; the numbers in the tests build on this.
    testkit::UnicodeFontWriter font;
    for (const char16_t c : std::u16string(u"ABabcdefgnMQ^.")) {
        font.Add(c, 0, 1, {"##", "##"});
    }
    font.Add(u'W', 0, 0, {"####"});
    font.Add(u'\u4E00', 0, 0, {"######"});
    font.Add(u'\u4E8C', 0, 0, {"######"});
    font.Add(u'\u3002', 0, 0, {"######"});
    // A glyph whose bitmap would run past the end of the file.
    font.AddRaw(u'Z', {0, 0, 100, 100});
    // Adding 16 or more to this offset passes 0x7FFFFFFF, so a bounds check on a signed 32-bit sum
    // would overflow; Y is expected to count as having no glyph.
    font.SetRawOffset(u'Y', 0x7FFFFFF0);
    return font;
}

class UnicodeFonts : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteBytes(Install() / "unifont.mul", TestFont().Bytes());
        testkit::UnicodeFontWriter small;
        small.Add(u'A', 0, 0, {"#"});
        testkit::WriteBytes(Install() / "unifont2.mul", small.Bytes());
        // Both files must be on disk before this call opens the install. Nothing is written for
        // font 1, which the fallback tests need to be missing.
        DataFile::Init();
    }
    void TearDown() override {
        // Font, style and switches belong to the process, so without this reset they would carry
        // over into the next test.
        ResetProcessState();
        InstallFixture::TearDown();
    }

    std::vector<uint16_t> buffer = std::vector<uint16_t>(BufferWidth * BufferHeight, 0);
    const ClipRect whole{0, 0, BufferWidth, BufferHeight};
    uint16_t At(int x, int y) const { return buffer[static_cast<size_t>(y * BufferWidth + x)]; }
    int CountInk(uint16_t colour) const {
        return static_cast<int>(std::count(buffer.begin(), buffer.end(), colour));
    }
};

TEST_F(UnicodeFonts, FontSelectionFallsBackToFontZero) {
    EXPECT_TRUE(AreUnicodeFontsLoaded());
    SetUnicodeFont(1);
    EXPECT_EQ(GetUnicodeFont(), 0) << "font 1 has no file";
    SetUnicodeFont(2);
    EXPECT_EQ(GetUnicodeFont(), 2);
    EXPECT_EQ(UnicodeCharWidth(u'A'), 2);
    // A push picks a font along with the style: the big style takes font 0, style 0 asks for font
    // 1. Font 2, selected above, is no longer in use from here on.
    PushTextStyle(TextStyleBig);
    EXPECT_EQ(GetUnicodeFont(), 0);
    PushTextStyle(0);
    EXPECT_EQ(GetUnicodeFont(), 0) << "font 1 is missing";
    // The second push replaced what the first had saved, so this pop leads back to the big style
    // and not to font 2.
    PopTextStyle();
    EXPECT_EQ(GetUnicodeFont(), 0) << "one saved level only";
    EXPECT_EQ(GetTextStyle(), TextStyleBig);
}

TEST_F(UnicodeFonts, AdvancesFollowStyleAndSoftEdge) {
    EXPECT_EQ(UnicodeCharWidth(u'A'), 3);
    EXPECT_EQ(UnicodeCharWidth(u' '), 8);
    EXPECT_EQ(UnicodeCharWidth(u'\u0400'), 1) << "no glyph: width 0 plus 1";
    EXPECT_EQ(UnicodeCharWidth(u'Z'), 1) << "a glyph past the file's end is no glyph";
    EXPECT_EQ(UnicodeCharWidth(u'Y'), 1);
    SetUnicodeSoftEdge(true);
    EXPECT_EQ(UnicodeTextWidth(u"AB"), 4) << "one pixel less per character";
    SetUnicodeSoftEdge(false);
    PushTextStyle(TextStyleBold | TextStyleItalic);
    EXPECT_EQ(UnicodeCharWidth(u'A'), 5);
    PopTextStyle();
    int32_t width = 0, height = 0, third = -1;
    // A, the blank and B take 3 + 8 + 3 = 14. The last character adds nothing here, although
    // UnicodeCharWidth() gives 1 for it, so the two ways of measuring differ for characters the
    // font lacks.
    MeasureUnicodeText(u"A B\u0400", &width, &height, &third);
    EXPECT_EQ(width, 14) << "characters without glyph add nothing";
    EXPECT_EQ(height, 18);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(UnicodeTextWidthN(2, u"AB  "), 6);
    EXPECT_EQ(FindUnicodeTextFit(u"AAAA", 7), 2);
}

TEST_F(UnicodeFonts, UnreasonableSpaceWidthIsWarnedAndKept) {
    SetUnicodeSpaceWidth(25);
    ASSERT_EQ(display->messageBoxes.size(), 1u);
    EXPECT_EQ(display->messageBoxes[0].text, "Unreasonable width of space character.");
    EXPECT_EQ(UnicodeTextWidth(u"  "), 50);
    SetUnicodeSpaceWidth(4);
    EXPECT_EQ(display->messageBoxes.size(), 1u);
}

TEST_F(UnicodeFonts, WrapPoints) {
    struct Case {
        const char16_t* text;
        int32_t width;
        int32_t expected;
        const char* why;
    };
    // The result is the index of the last character that stays on the line; -2 stands both for a
    // text that fits and for a first character that is too wide. In "ab cd" the letters end at 6
    // and the blank at 14, so width 13 cuts at index 1, while width 14 still holds the blank and
    // cuts at index 2.
    const Case cases[] = {
        {u"AB", 20, -2, "fits"},
        {u"abcd\nef", 100, 3, "line feed at index 4"},
        {u"ab cd", 13, 1, "overflow at the blank: the character before it"},
        {u"ab cd ef", 14, 2, "a break is recorded after the blank"},
        {u"abcdefgh", 7, 1, "no break point: the character before the overflow"},
        {u"W", 3, -2, "the first character alone is too wide"},
        {u"\u4E00\u4E00\u4E00\u4E00", 15, 1, "CJK breaks anywhere"},
        {u"\u4E00\u4E00\u3002\u4E00", 20, 1, "no break before closing punctuation: cut before the overflow"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindUnicodeWrapPoint(c.text, c.width), c.expected) << c.why;
    }
}

TEST_F(UnicodeFonts, WrappedMeasuresAndPositions) {
    int32_t width = 0, height = 0;
    // The wrap drops the blank, which leaves two lines of 6 pixels and a height of 2 * 18.
    MeasureUnicodeTextWrapped(u"ab cd", 13, &width, &height, nullptr);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 36);
    // The blank now ends at exactly 14 and stays, so the lines are 14, 14 and 6 wide; the widest
    // one counts.
    MeasureUnicodeTextWrapped(u"ab cd ef", 14, &width, &height, nullptr);
    EXPECT_EQ(width, 14) << "lines that end after their blank keep it";
    EXPECT_EQ(height, 54);
    struct Case {
        int32_t n, x, y;
    };
    // Position 2 is the blank dropped at the wrap, expected at x 0 of the first line and not at 6.
    // Position 5 is the end of the text, behind d.
    for (const Case& c :
         std::vector<Case>{{0, 0, 0}, {1, 3, 0}, {2, 0, 0}, {3, 0, 18}, {4, 3, 18}, {5, 6, 18}}) {
        int32_t x = -1, y = -1;
        GetUnicodeWrappedCharPos(c.n, u"ab cd", 13, &x, &y);
        EXPECT_EQ(x, c.x) << c.n;
        EXPECT_EQ(y, c.y) << c.n;
    }
    // The reverse lookup: (3, 18) gives 4, the character the loop above places there. A point
    // beyond the text gives its length, and one to its left gives 0.
    EXPECT_EQ(FitUnicodeTextInBox(u"ab cd", 13, 3, 18), 4);
    EXPECT_EQ(FitUnicodeTextInBox(u"ab cd", 13, 100, 100), 5);
    EXPECT_EQ(FitUnicodeTextInBox(u"ab cd", 13, -1, 0), 0);
}

TEST_F(UnicodeFonts, LineWithoutBreakPointNeverOverflowsALine) {
    // At one pixel each, 1000 characters stay below the width of 5000, so it is the limit on
    // characters per line that cuts: five lines of 199 make 995, and a sixth takes the last 5.
    const std::u16string longWord(1000, u'\u0400'); // no glyph: advance 1 each
    int32_t width = 0, height = 0;
    MeasureUnicodeTextWrapped(longWord.c_str(), 5000, &width, &height, nullptr);
    EXPECT_EQ(height, 18 * 6) << "cut every 199 characters";
    DrawUnicodeTextWrappedStyled(buffer.data(), 5000, BufferWidth, longWord.c_str(), 0, 0, Ink, whole, false);
}

TEST_F(UnicodeFonts, DrawsGlyphsClippedToTheRectangle) {
    DrawUnicodeText(buffer.data(), BufferWidth, u"AB", 1, 0, Ink, whole);
    EXPECT_EQ(At(1, 1), Ink);
    EXPECT_EQ(At(2, 2), Ink);
    EXPECT_EQ(At(4, 1), Ink) << "B after an advance of 3";
    EXPECT_EQ(At(3, 1), 0);
    EXPECT_EQ(CountInk(Ink), 8);
    std::fill(buffer.begin(), buffer.end(), 0);
    // At y -2 the glyph rows land on -1 and 0, so the upper one is clipped. A covers x -1 and 0
    // and loses a pixel; B covers 2 and 3, inside the right edge at 4.
    DrawUnicodeText(buffer.data(), BufferWidth, u"AB", -1, -2, Ink, {0, 0, 4, 20});
    EXPECT_EQ(CountInk(Ink), 3) << "the lower rows: one pixel of A and two of B";
}

TEST_F(UnicodeFonts, StylesUnderlineBoldItalicAndSoftEdge) {
    PushTextStyle(TextStyleUnderline);
    // The push has also chosen a font, so font 0 is selected again before drawing; the bold and
    // italic blocks do the same.
    SetUnicodeFont(0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"A A", 0, 0, Ink, whole);
    for (int x = 0; x < 14; ++x) {
        EXPECT_EQ(At(x, 14), Ink) << "underline under glyphs and the blank " << x;
    }
    EXPECT_EQ(At(14, 14), 0);
    PopTextStyle();

    // Drawing leaves the pixels around the glyphs as they were, so ink from the block before would
    // pass for new ink.
    std::fill(buffer.begin(), buffer.end(), 0);
    PushTextStyle(TextStyleBold);
    SetUnicodeFont(0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"A", 0, 0, Ink, whole);
    EXPECT_EQ(At(2, 1), Ink) << "bold sets the pixel to the right";
    PopTextStyle();

    std::fill(buffer.begin(), buffer.end(), 0);
    PushTextStyle(TextStyleItalic);
    SetUnicodeFont(0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"A", 0, 0, Ink, whole);
    EXPECT_EQ(At(1, 1), Ink) << "the top row leans right";
    EXPECT_EQ(At(0, 2), Ink);
    PopTextStyle();

    std::fill(buffer.begin(), buffer.end(), 0);
    SetUnicodeSoftEdge(true);
    // Pure red shows the halving: its 5-bit value 31 becomes 15, and 15 << 10 is 0x3C00.
    DrawUnicodeText(buffer.data(), BufferWidth, u"A", 0, 0, 0x7C00, whole);
    EXPECT_EQ(At(0, 1), 0x3C00) << "first ink pixel at half intensity";
    EXPECT_EQ(At(1, 1), 0x7C00);
}

TEST_F(UnicodeFonts, ColourCodes) {
    // Colour 30 of this entry is the reference colour: text drawn in exactly this colour shows its
    // codes instead of obeying them, as the last part expects. C has another value, so the draws
    // before it obey the codes.
    HueTable()[53].colours[30] = 0x1234;
    SetUnicodeColourCodes(true);
    constexpr uint16_t C = 0x03E0;
    DrawUnicodeText(buffer.data(), BufferWidth, u"a^Mb^nc", 0, 0, C, whole);
    EXPECT_EQ(At(0, 1), C);
    EXPECT_EQ(At(3, 1), 0x7C00) << "b in red";
    EXPECT_EQ(At(6, 1), C) << "c back in the call's colour";
    EXPECT_EQ(At(9, 1), 0) << "the codes take no room";

    std::fill(buffer.begin(), buffer.end(), 0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"a^Qb", 0, 0, C, whole);
    EXPECT_EQ(CountInk(C), 16) << "an unknown code is drawn";

    std::fill(buffer.begin(), buffer.end(), 0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"a^M^", 0, 0, C, whole);
    EXPECT_EQ(CountInk(C), 4) << "a trailing caret after a code ends the text";

    std::fill(buffer.begin(), buffer.end(), 0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"^Ma", 0, 0, 0x1234, whole);
    EXPECT_EQ(CountInk(0x1234), 12) << "drawn in the reference colour the codes show as text";
    SetUnicodeColourCodes(false);
    HueTable()[53] = HueEntry{};
}

TEST_F(UnicodeFonts, ShadedRangeAndWrappedShading) {
    DrawUnicodeTextShaded(buffer.data(), BufferWidth, u"ABa", 0, 0, Ink, whole, 0x001F, 1, 1);
    EXPECT_EQ(At(0, 1), Ink);
    EXPECT_EQ(At(3, 1), 0x001F);
    EXPECT_EQ(At(6, 1), Ink);

    std::fill(buffer.begin(), buffer.end(), 0);
    // The shaded range counts characters of the whole text, the dropped blank included, so index 3
    // is c. Width 8 holds just "ab"; c goes one line of 18 lower, with its top row at 18 + 1 = 19.
    DrawUnicodeTextWrappedShaded(buffer.data(), 8, BufferWidth, u"ab cd", 0, 0, Ink, whole, 0x001F, 3, 3);
    EXPECT_EQ(At(0, 1), Ink);
    EXPECT_EQ(At(0, 19), 0x001F) << "c, the first character of the second line, keeps its mark";
    EXPECT_EQ(At(3, 19), Ink);
}

TEST_F(UnicodeFonts, EllipsisAndCentring) {
    DrawUnicodeTextEllipsis(buffer.data(), BufferWidth, u"AAAAAAAAAAAA", 0, 0, Ink, {0, 0, 16, 20});
    EXPECT_EQ(At(3, 1), Ink) << "leading characters kept";
    EXPECT_EQ(At(15, 1), 0) << "nothing reaches the clip edge";
    std::fill(buffer.begin(), buffer.end(), 0);
    DrawUnicodeTextWrappedStyled(buffer.data(), 12, BufferWidth, u"AB", 0, 0, Ink, whole, true);
    EXPECT_EQ(At(3, 1), Ink) << "(12 - 6) / 2 from the left";
    EXPECT_EQ(At(2, 1), 0);
}

TEST_F(UnicodeFonts, In565ModeCodesUse565Colours) {
    TheOptionValues().use565 = true;
    SetUnicodeColourCodes(true);
    // In the 565 layout red has the top five bits, 31 << 11 = 0xF800, where the 15-bit layout
    // gives 0x7C00.
    DrawUnicodeText(buffer.data(), BufferWidth, u"^Ma", 0, 0, 0x07E0, whole);
    EXPECT_EQ(At(0, 1), 0xF800);
    SetUnicodeColourCodes(false);
}

// A state handed to the text calls is the only one they read; the default state the windows share
// goes back to how it started with one ResetProcessState().
TEST_F(UnicodeFonts, AGivenStateIsTheOnlyOneRead) {
    PushTextStyle(TextStyleBold | TextStyleItalic | TextStyleUnderline);
    SetUnicodeFont(0);
    SetUnicodeSoftEdge(true);
    SetUnicodeSpaceWidth(3);
    SetUnicodeColourCodes(true);
    // A copy, compared further down to show that calls with a state of their own leave the default
    // state as it was.
    const UnicodeTextState odd = TheUnicodeTextState();
    const UnicodeTextState plain = UnicodeTextInFont(0);
    EXPECT_EQ(UnicodeCharWidth(plain, u'A'), 3);
    EXPECT_EQ(UnicodeTextWidth(plain, u"A A"), 14);
    // Each A takes 3 + 2 - 1 = 4 and the blank its 3, so the soft edge does not narrow the blank.
    EXPECT_EQ(UnicodeTextWidth(u"A A"), 11) << "the default state: bold, italic, soft edge, narrow blank";
    EXPECT_EQ(FindUnicodeTextFit(plain, u"AAAA", 7), 2);
    EXPECT_EQ(FindUnicodeWrapPoint(plain, u"ab cd", 13), 1);
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeTextWrapped(plain, u"ab cd", 13, &width, &height, &third);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 36);
    UnicodeTextState small = UnicodeTextInFont(2);
    EXPECT_EQ(small.font, 2);
    EXPECT_EQ(UnicodeCharWidth(small, u'A'), 2);
    PushTextStyle(small, TextStyleBold);
    EXPECT_EQ(small.font, 0) << "font 1 has no file";
    PopTextStyle(small);
    EXPECT_EQ(small.font, 2);

    std::vector<uint16_t> drawn(buffer.size(), 0);
    Painter painter({drawn.data(), BufferWidth, BufferHeight, BufferWidth});
    // Codes are off in plain, so the caret and M are drawn as glyphs; the default state takes them
    // as a colour code, which is why the buffers must differ.
    DrawUnicodeText(painter, plain, u"A^MA", 0, 0, Ink);
    DrawUnicodeTextWrappedStyled(painter, plain, 12, u"AB", 0, 0, Ink, true);
    DrawUnicodeText(buffer.data(), BufferWidth, u"A^MA", 0, 0, Ink, whole);
    EXPECT_NE(drawn, buffer) << "the default state draws otherwise";
    EXPECT_EQ(TheUnicodeTextState(), odd);

    ResetProcessState();
    EXPECT_EQ(TheUnicodeTextState(), UnicodeTextState{});
    std::fill(buffer.begin(), buffer.end(), 0);
    DrawUnicodeText(buffer.data(), BufferWidth, u"A^MA", 0, 0, Ink, whole);
    DrawUnicodeTextWrappedStyled(buffer.data(), 12, BufferWidth, u"AB", 0, 0, Ink, whole, true);
    EXPECT_EQ(drawn, buffer) << "a state as at start draws as the default state as at start";
}

using UnicodeFontsWithoutFiles = InstallFixture;

TEST_F(UnicodeFontsWithoutFiles, DrawNothingAndCountOnlyFixedAdvances) {
    DataFile::Init();
    ResetUnicodeFonts();
    EXPECT_FALSE(AreUnicodeFontsLoaded());
    // Without a font each A counts 1 and the blank keeps its 8.
    EXPECT_EQ(UnicodeTextWidth(u"A A"), 10);
    std::vector<uint16_t> buffer(16, 0);
    DrawUnicodeText(buffer.data(), 4, u"AAA", 0, 0, 1, {0, 0, 4, 4});
    EXPECT_EQ(buffer, std::vector<uint16_t>(16, 0));
    ResetUnicodeFonts();
}

TEST(HtmlColours, NamesAndNumbers) {
    // In 15-bit colour grey50 has 15 in each channel: 15 << 10 | 15 << 5 | 15 = 0x3DEF. Black
    // comes out as 1 and not 0, and an unknown name as -1.
    EXPECT_EQ(HtmlColorNameToRgb555("grey50"), 0x3DEF);
    EXPECT_EQ(HtmlColorNameToRgb555("darkred"), 0x3C00);
    EXPECT_EQ(HtmlColorNameToRgb555("Black"), 0x0001);
    EXPECT_EQ(HtmlColorNameToRgb555("pink"), -1);
    EXPECT_EQ(ParseHtmlColor("#FF0000"), 0x7C00);
    // Eight bits become five by dropping the low three: ff gives 31 and 08 gives 1, so 31 << 5 | 1
    // = 0x03E1.
    EXPECT_EQ(ParseHtmlColor("#00ff08"), 0x03E1);
    // Without a # the text is read as a decimal number up to the first foreign character. A minus
    // after a digit negates the whole number, a leading one gives -1, and too large a number stops
    // at the int32_t maximum.
    EXPECT_EQ(ParseHtmlColor("12x"), 12);
    EXPECT_EQ(ParseHtmlColor("1-2"), -12);
    EXPECT_EQ(ParseHtmlColor("-5"), -1);
    EXPECT_EQ(ParseHtmlColor("99999999999999"), 2147483647);
}

} // namespace
