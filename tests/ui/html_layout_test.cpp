/*
 * Checks how HtmlDocument turns markup into measured lines, pixels, link rectangles and caret
 * positions. The tests build a document from a markup string, then measure it or draw it into a
 * small buffer of 16-bit pixels whose rows are compared with strings. The expected numbers rest on
 * the fixture's font: a normal character advances 4 pixels, its ink is 3 pixels wide on rows 4 and
 * 5, and a line is 18 high. Link hits need a draw first, because drawing builds the link
 * rectangles. Options, link destinations and visited links are reached through global accessors,
 * so settings made there outlive the document.
 */
#include "tests/ui/html_fixture.h"

#include "gfx/pixel_layout.h"
#include "settings/option_values.h"
#include "ui/html_document.h"
#include "ui/link_destinations.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t Width = 64;
constexpr int32_t Height = 60;
constexpr uint16_t Ink = 0x7FFF;

class HtmlLayout : public uitest::HtmlFixture {
  protected:
    // With no clip rectangle and no background fill, pixels the text does not touch stay 0, which
    // the row strings show as dots. The result is the height of the whole text; -1 for both
    // selection ends draws neither selection nor caret.
    int32_t DrawIt(HtmlDocument& document, int32_t selectionStart = -1, int32_t selectionEnd = -1,
                   int32_t scroll = 0) {
        // Some tests draw several times into this buffer, and ink left from the draw before would
        // be read as part of the new one.
        std::fill(pixels.begin(), pixels.end(), 0);
        return document.Draw(View(), std::nullopt, scroll, selectionStart, selectionEnd, false);
    }
    Bitmap16View View() { return {pixels.data(), Width, Height, Width, PixelLayout::Rgb555}; }
    // There is no bounds check: x must stay below 64 and y below 60.
    uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * Width + x)]; }
    // The row as text: "#" for the colour, "." for 0, "o" for anything else.
    std::string Row(int32_t y, uint16_t colour = Ink, int32_t width = 40) const {
        // By default only the first 40 of the 64 columns are read, so an expected string says
        // nothing about the columns to its right.
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            row.push_back(At(x, y) == colour ? '#' : At(x, y) == 0 ? '.' : 'o');
        }
        return row;
    }
    std::vector<uint16_t> pixels = std::vector<uint16_t>(Width * Height, 0);
};

TEST_F(HtmlLayout, MeasuresWrapsAlignsAndPicksFonts) {
    struct Case {
        const char* what;
        const char16_t* markup;
        uint32_t flags;
        int32_t width;
        // The width counts the left margin but not the right one: with margins of 5 and 4, "ab"
        // measures 5 + 8 = 13. The height counts both the top and the bottom margin, 3 + 18 + 2 =
        // 23.
        int32_t measuredWidth, measuredHeight;
    };
    // A big character advances 6 pixels, a normal one 4 and a small one 3, so one of each gives
    // 13. HtmlShrinkLongRuns takes a run that does not fit down one size: six big characters need
    // 36 of the 30 pixels and are measured as normal, 24; eight normal ones need 32 and are
    // measured as small, also 24.
    const Case cases[] = {
        {"four pixels a character, the space too", u"ab cd", 0, 40, 20, 18},
        {"a word that reaches the right limit wraps; the space at the break is dropped", u"ab cd", 0, 14, 8,
         36},
        {"a word too long for any line stays whole", u"abcdefgh", 0, 10, 32, 18},
        {"no wrap", u"ab cd", HtmlNoWrap, 14, 20, 18},
        {"a line feed starts a line", u"ab\ncd", 0, 40, 8, 36},
        {"a single-line view ignores line feeds", u"ab\ncd", HtmlSingleLine, 40, 16, 18},
        {"a leading P leaves no empty first line", u"<P>ab", 0, 40, 8, 18},
        {"two BR tags leave one empty line", u"a<BR><BR>b", 0, 40, 4, 54},
        {"a closing line feed opens no line", u"<CENTER>Close</CENTER>", 0, 60, 20, 18},
        {"big, small and normal advances", u"<BIG>a</BIG><SMALL>b</SMALL>c", 0, 40, 13, 18},
        {"bold and italic add a pixel each", u"<B>a</B><I>b</I>c", 0, 40, 14, 18},
        {"BQ indents by 20", u"<BQ>ab</BQ>", 0, 60, 28, 18},
        {"body margins", u"<BODY LEFTMARGIN=5 TOPMARGIN=3 BOTTOMMARGIN=2 RIGHTMARGIN=4>ab", 0, 40, 13, 23},
        {"long runs shrink from big to normal", u"<BIG>abcdef</BIG>", HtmlShrinkLongRuns, 30, 24, 18},
        {"and from normal to small", u"abcdefgh", HtmlShrinkLongRuns, 30, 24, 18},
        {"only the first run", u"ab<B>cd</B>", HtmlFirstRunOnly, 40, 8, 18},
        {"an empty text is one line", u"", 0, 40, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HtmlDocument document(c.markup, c.flags, Ink);
        // Starting from -1 proves that the zero width of the empty text was written by Measure.
        int32_t width = -1, height = -1;
        document.Measure(c.width, &width, &height);
        EXPECT_EQ(width, c.measuredWidth);
        EXPECT_EQ(height, c.measuredHeight);
    }
}

TEST_F(HtmlLayout, MeasuringCanMaskSkipAndPlaceTheFirstLine) {
    const HtmlDocument document(u"ab\u4E00 cd", 0, Ink);
    int32_t width = 0, height = 0;
    document.Measure(100, &width, &height);
    EXPECT_EQ(width, 4 + 4 + 1 + 4 + 4 + 4) << "a character without a glyph advances one pixel";
    document.Measure(100, &width, &height, 0, 0, true);
    EXPECT_EQ(width, 6 * 4) << "masked, every character measures as a star";
    // Skips a, b and the character without a glyph, which leaves the space, c and d.
    document.Measure(100, &width, &height, 0, 3);
    EXPECT_EQ(width, 3 * 4);
    document.Measure(100, &width, &height, 0, 1000);
    EXPECT_EQ(width, 0) << "skipping more than there is leaves nothing";
    document.Measure(100, &width, &height, 10);
    EXPECT_EQ(width, 10 + 21);
    // From the left edge the 21 pixels would fit below the limit of 22. Starting at 10 they would
    // end at 31, so the line breaks at the space.
    document.Measure(22, &width, &height, 10);
    EXPECT_EQ(height, 36) << "the first line starting further right wraps sooner";
}

TEST_F(HtmlLayout, DrawsGlyphsWhereTheLayoutPutsThem) {
    struct Case {
        const char* what;
        const char16_t* markup;
        uint32_t flags;
        int32_t row;
        std::string pixels;
    };
    // Two centred characters start at (64 - 8 - 1) / 2 = 27. In the wrapped text each word takes
    // 12 pixels with its space, so the sixth would run from 60 to 68, past the limit of 64. It
    // opens the second line instead, whose ink is on row 18 + 4 = 22.
    const Case cases[] = {
        {"plain", u"ab c", 0, 4, "###.###.....###........................."},
        {"centred in the 64-pixel buffer", u"<CENTER>ab</CENTER>", 0, 4,
         "...........................###.###......"},
        {"bold ink runs one pixel further", u"<B>a</B>b", 0, 4, "####.###................................"},
        {"underlined, under the space as well", u"<U>a b</U>", 0, 14,
         "############............................"},
        {"the second line of a wrapped text starts at its sixth word", u"ab cd ef gh ij kl mn op qr st", 0,
         22, "###.###.....###.###.....###.###.....###."},
        {"cut with dots", u"abcdefghijklmnopqrstuvwxyz", HtmlEllipsis, 4,
         "###.###.###.###.###.###.###.###.###.###."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HtmlDocument document(c.markup, c.flags, Ink);
        DrawIt(document);
        EXPECT_EQ(Row(c.row), c.pixels);
    }
    HtmlDocument right(u"<DIV ALIGN=RIGHT>a</DIV>", 0, Ink);
    DrawIt(right);
    EXPECT_EQ(At(59, 4), Ink) << "the room left less one pixel: 64 - 4 - 1";
    EXPECT_EQ(At(58, 4), 0);
}

TEST_F(HtmlLayout, TheEllipsisReplacesTheRestOfTheLine) {
    HtmlDocument document(u"abcdefghijklmnopqrstuvwxyz\nab", HtmlEllipsis, Ink);
    const int32_t height = DrawIt(document);
    EXPECT_EQ(height, 36);
    int32_t width = 0;
    document.Measure(Width, &width, nullptr);
    // Dots start where the pen and three more characters reach the limit: after 13 characters.
    EXPECT_EQ(width, 13 * 4 + 3 * 4);
    // The cut ends at the line feed: the second line is drawn in full, without dots.
    EXPECT_EQ(Row(22), "###.###.................................");
}

TEST_F(HtmlLayout, ColoursComeFromRunsLinksAndTheDocument) {
    // The three characters start at columns 0, 4 and 8, so one pixel on row 4 is enough to read
    // the colour of each. The 24-bit red becomes 0x7C00, with five bits a channel.
    HtmlDocument document(u"a<BASEFONT COLOR=#FF0000>b</BASEFONT><A HREF=\"http://x.example/\">c</A>", 0,
                          0x1234);
    DrawIt(document);
    EXPECT_EQ(At(0, 4), 0x1234);
    EXPECT_EQ(At(4, 4), 0x7C00);
    EXPECT_EQ(At(8, 4), document.linkColour);
    // The target is added in capitals although the markup has it in small letters, so the match
    // must ignore case.
    TheVisitedLinkRing().Add(u"HTTP://X.EXAMPLE/");
    DrawIt(document);
    EXPECT_EQ(At(8, 4), document.visitedLinkColour) << "a target in the ring is drawn as visited";

    // The option and the layout of the view are switched together. The run still holds its 555
    // colour, so the expected pixel is that colour converted.
    TheOptionValues().use565 = true;
    std::vector<uint16_t> wide(Width * Height, 0);
    document.Draw({wide.data(), Width, Height, Width, PixelLayout::Rgb565}, std::nullopt, 0, -1, -1, false);
    EXPECT_EQ(wide[4 * Width + 4], Convert555To565(0x7C00));
    // The option is global and would otherwise stay on for later tests in the same process. The
    // expectation above does not end the test when it fails, so this line is still reached.
    TheOptionValues().use565 = false;
}

TEST_F(HtmlLayout, SelectionAndCaretInvertTheirColumns) {
    HtmlDocument document(u"abc", 0, Ink);
    // The first index places the caret and the second is the other end, which may come earlier.
    // Here the character b is inverted over columns 4 to 7, and the caret stands at 2 * 4 = 8.
    DrawIt(document, 2, 1);
    EXPECT_EQ(Row(0, 0x7FFF, 12), "....#####...") << "the selected character, then the caret at the start";
    // Inverting turns the ink of b to 0 and the gap behind it to 0x7FFF, while the caret takes
    // away the first ink column of c.
    EXPECT_EQ(Row(4, Ink, 12), "###....#.##.");
    DrawIt(document, 3, 3);
    EXPECT_EQ(Row(0, 0x7FFF, 14), "............#.") << "a caret after the last character";
}

TEST_F(HtmlLayout, ScrollingMovesLinesAndFillPaintsTheBackground) {
    HtmlDocument document(u"<BODY BGCOLOR=#0000FF>a\nb\nc", 0, Ink);
    std::fill(pixels.begin(), pixels.end(), 0);
    // The result is the height of all three lines, 3 * 18 = 54, however far the text is scrolled.
    // The clip's right edge is exclusive: column 39 is filled and column 40 is not.
    EXPECT_EQ(document.Draw(View(), Rect{0, 0, 40, 30}, 18, -1, -1, true), 54);
    EXPECT_EQ(At(0, 4), Ink) << "the second line is at the top";
    EXPECT_EQ(At(39, 29), 0x001F);
    EXPECT_EQ(At(40, 29), 0) << "nothing outside the clip";
}

TEST_F(HtmlLayout, ShadowAndOutlineSurroundTheInk) {
    HtmlDocument shadow(u"a", HtmlShadow, Ink);
    DrawIt(shadow);
    EXPECT_EQ(Row(4, Ink, 6), "###o..");
    // The shadow falls one pixel to the right and one pixel down, but not diagonally: below the
    // ink, column 3 stays empty.
    EXPECT_EQ(Row(6, Ink, 6), "ooo...");
    // The leading space moves the ink to column 4, so the outline has room on its left. Its
    // corners stay empty too.
    HtmlDocument outline(u" a", HtmlOutline, Ink);
    DrawIt(outline);
    EXPECT_EQ(Row(4, Ink, 10), "...o###o..");
    EXPECT_EQ(Row(3, Ink, 10), "....ooo...");
}

TEST_F(HtmlLayout, LinksAreHitWhereTheyWereDrawn) {
    HtmlDocument document(
        u"a<BR>b<BR><A NAME=\"top\">c</A> <A HREF=\"#TOP\">up</A> <A HREF=\"http://x.example/\">out</A>", 0,
        Ink);
    // On the third line, from 36 to 54, c covers columns 0 to 4, "up" 8 to 16 and "out" 20 to 32.
    // The points hit below follow from these ranges.
    DrawIt(document);
    ASSERT_EQ(document.Links().size(), 3u);
    EXPECT_EQ(document.Links()[2].rects, (std::vector<Rect>{{20, 36, 32, 54}}));

    std::u16string href = u"stale";
    // A target within the document returns the height at which its anchor starts and empties href,
    // so the caller has only to scroll. Anchor names match in any case, here "#TOP" and "top".
    EXPECT_EQ(document.LinkAt(10, 40, &href), 36) << "the anchor named top starts on the third line";
    EXPECT_TRUE(href.empty());
    EXPECT_TRUE(document.Links()[1].visited);
    // A result of 0 leaves the target in href for the caller to open. The hit itself already adds
    // the target to the visited ring.
    EXPECT_EQ(document.LinkAt(22, 40, &href), 0);
    EXPECT_EQ(href, u"http://x.example/");
    EXPECT_TRUE(TheVisitedLinkRing().Contains(u"http://x.example/"));
    EXPECT_EQ(document.LinkAt(40, 40, &href), -1) << "right of the last link";
    EXPECT_EQ(document.LinkAt(2, 4, &href), -1) << "text that is no link";
    EXPECT_TRUE(href.empty());

    DrawIt(document, -1, -1, 36);
    EXPECT_EQ(document.Links()[2].rects, (std::vector<Rect>{{20, 0, 32, 18}})) << "rebuilt at every draw";
}

TEST_F(HtmlLayout, InternalHelpAndEmptyTargets) {
    // The callbacks capture nothing, so what they record has to be static. Statics keep their
    // values if the test is repeated in one process, hence the reset; forced needs none, as it is
    // written together with topic.
    static int32_t topic = -1;
    static bool forced = false;
    static std::u16string helpTarget;
    topic = -1;
    helpTarget.clear();
    TheLinkDestinations().openHelpTopic = [](int32_t t, bool f) {
        topic = t;
        forced = f;
    };
    TheLinkDestinations().helpLinkClicked = [](const char16_t* href) { helpTarget = href; };
    HtmlDocument document(
        u"<A INT HREF=\"cmd\">in</A> <A HREF=\"?Topic12\">t</A> <A HREF=\"?ForceTopic3\">f</A>"
        u"<BR><A HREF=\"?Index\">i</A> <A HREF=\"\">none</A>",
        0, Ink);
    DrawIt(document);
    std::u16string href;
    // A link marked INT returns 1 with its target in href. The help targets return -1 because the
    // callbacks have dealt with them: the number is read off the end of the name, and Force sets
    // the flag.
    EXPECT_EQ(document.LinkAt(1, 5, &href), 1);
    EXPECT_EQ(href, u"cmd");
    EXPECT_EQ(document.LinkAt(13, 5, &href), -1);
    EXPECT_EQ(topic, 12);
    EXPECT_FALSE(forced);
    EXPECT_EQ(document.LinkAt(21, 5, &href), -1);
    EXPECT_EQ(topic, 3);
    EXPECT_TRUE(forced);
    // A name after the question mark that is not a numbered topic is passed on whole, question
    // mark included.
    EXPECT_EQ(document.LinkAt(1, 22, &href), -1);
    EXPECT_EQ(helpTarget, u"?Index");
    EXPECT_EQ(document.LinkAt(9, 22, &href), -1) << "an empty target";
    EXPECT_FALSE(document.Links()[4].visited);
}

TEST_F(HtmlLayout, CaretPositionsAndCharactersUnderThePoint) {
    HtmlDocument document(u"ab cd\nef", HtmlPlainText, Ink);
    // The content is 20 pixels wide. "ab cd" would reach exactly 20, so it wraps, and the lines
    // start at 5, 23 and 41. Index 2 is the dropped space, 5 the line feed, and 8 the place after
    // the last character.
    const Rect content{10, 5, 30, 60};
    struct Case {
        int32_t index, x, y;
    };
    const Case carets[] = {{0, 10, 5}, {1, 14, 5}, {3, 10, 23}, {5, 18, 23}, {6, 10, 41}, {8, 18, 41}};
    for (const Case& c : carets) {
        SCOPED_TRACE(c.index);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(document.CaretPosition(c.index, &x, &y, content, 0));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(document.CharIndexAtPoint(c.x, c.y + 3, content, 0), c.index == 8 ? 8 : c.index);
    }
    EXPECT_EQ(document.CharIndexAtPoint(12, 4, content, 0), -1) << "above the first line";
    EXPECT_EQ(document.CharIndexAtPoint(12, 60, content, 0), -1) << "below the last line";
    EXPECT_EQ(document.CharIndexAtPoint(29, 7, content, 0), 2)
        << "past a wrapped line's end: its dropped space";

    HtmlDocument readOnly(u"ab", HtmlReadOnly, Ink);
    EXPECT_EQ(readOnly.CharIndexAtPoint(10, 6, content, 0), -1);
    EXPECT_FALSE(readOnly.CaretPosition(0, nullptr, nullptr, content, 0));
}

// Does not use HtmlFixture, so the font that the other tests measure with is not set up here.
class HtmlWithoutFonts : public InstallFixture {};

TEST_F(HtmlWithoutFonts, NothingIsDrawnOrMeasured) {
    DataFile::Init();
    ResetUnicodeFonts();
    HtmlDocument document(u"text", 0, Ink);
    std::vector<uint16_t> pixels(100, 0);
    EXPECT_EQ(document.Draw({pixels.data(), 10, 10, 10, PixelLayout::Rgb555}, std::nullopt, 0, -1, -1, true),
              0);
    int32_t width = -1, height = -1;
    document.Measure(100, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 100);
    ResetUnicodeFonts();
}

} // namespace
