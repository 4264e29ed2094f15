/*
 * Checks what HtmlDocument makes of markup before any layout: the runs with their style bits,
 * colours and indents, the links, and the title, colours and margins taken from the head. Parsing
 * happens in the constructor, so most tests build a document and read the result from its
 * accessors. Describe turns the runs into short strings, which lets a table case state a whole
 * parse in one line. The later tests feed in oversized input to show that runs, links, titles and
 * targets stop at their limits, and the last one covers the ring of visited links on its own.
 */
#include "ui/html_document.h"

#include "resources/unicode_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Line feeds become visible and anything beyond ASCII becomes a question mark, so the text can be
// compared and printed as a plain string.
std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) {
        narrow.push_back(c == u'\n' ? '~' : c < 0x80 ? static_cast<char>(c) : '?');
    }
    return narrow;
}

// Each run with text as "text:style", then ":colour" and ":link" and ":indent" where they are set;
// line feeds show as "~", and runs without text are left out.
std::vector<std::string> Describe(const HtmlDocument& document) {
    std::vector<std::string> runs;
    for (const HtmlRun& run : document.Runs()) {
        // Tags can leave runs without text, and listing them would tie the expected strings to
        // details the tests do not check.
        if (run.text.empty()) {
            continue;
        }
        char style[64];
        std::snprintf(style, sizeof style, ":%X", run.style);
        std::string text = Narrow(run.text) + style;
        // If one of the three is set, all three are printed. An unset colour or link is -1, so a
        // run in a link without a colour of its own reads "one:10000:FFFFFFFF:0:0".
        if (run.colour != -1 || run.link != -1 || run.indent != 0) {
            char rest[64];
            std::snprintf(rest, sizeof rest, ":%X:%d:%d", static_cast<unsigned>(run.colour), run.link,
                          run.indent);
            text += rest;
        }
        runs.push_back(text);
    }
    return runs;
}

TEST(HtmlParse, TagsBecomeRunsWithTheirStyles) {
    struct Case {
        const char* what;
        const char16_t* markup;
        uint32_t flags;
        std::vector<std::string> runs;
    };
    // The styles are hexadecimal bits that add up: bold is 10, italic 8 and underline 20, so
    // underlined text in an all-bold, all-italic document is 38. Small is 2 and big 4, which makes
    // bold small text 12. A run ends at a tag even when the tag is skipped, so a stray closing tag
    // between a and b still gives two runs.
    const Case cases[] = {
        {"a backslash keeps the next character plain and stays itself", u"a\\<b", 0, {"a\\<b:0"}},
        {"a backslash at the very end", u"a\\", 0, {"a\\:0"}},
        {"bold, italic and underline", u"<B>b</B><I>i</I><U>u</U>", 0, {"b:10", "i:8", "u:20"}},
        {"names match by their first letters: IMG is italic", u"<IMG SRC=x>rest", 0, {"rest:8"}},
        {"a second BODY tag in the body text is bold", u"<BODY>x<BODY>y", 0, {"x:0", "y:10"}},
        {"without the head, a BODY tag is bold", u"<BODY>y", HtmlNoHeadNoLinks, {"y:10"}},
        {"the end of a BASEFONT context ends the one around it",
         u"<B>x<BASEFONT COLOR=RED>y</BASEFONT>z</B>",
         0,
         {"x:10", "y:10:7C00:-1:0", "z:0"}},
        {"text after a BASEFONT at the top is kept",
         u"<BASEFONT COLOR=RED>y</BASEFONT>z",
         0,
         {"y:0:7C00:-1:0", "z:0"}},
        {"STRONG replaces EM", u"<EM>e<STRONG>s</STRONG></EM>", 0, {"e:40", "s:80"}},
        {"EM replaces STRONG", u"<STRONG><EM>e</EM></STRONG>", 0, {"e:40"}},
        {"SMALL and BIG replace each other", u"<BIG>b<SMALL>s</SMALL></BIG>", 0, {"b:4", "s:2"}},
        {"headings replace each other", u"<H1>a<H3>b</H3></H1><H6>c", 0, {"a:100", "b:400", "c:2000"}},
        {"CENTER opens with a line feed, and its closing tag ends a line",
         u"<CENTER>a</CENTER>b",
         0,
         {"~a~:8000", "b:0"}},
        {"DIV aligns right", u"<DIV ALIGN=RIGHT>a</DIV>b", 0, {"~a~:4000", "b:0"}},
        {"P aligns to the centre, in quotes and any case", u"<p align=\"center\">a</p>", 0, {"~a~:8000"}},
        {"DIV with another alignment clears it", u"<CENTER><DIV ALIGN=LEFT>a", 0, {"~:8000", "~a:0"}},
        {"BQ indents and colours", u"<BQ>q</BQ>", 0, {"~q~:0:1E0:-1:20"}},
        {"two BR tags give two line feeds", u"a<BR><BR>b", 0, {"a:0", "~:0", "~b:0"}},
        {"an unknown tag is skipped", u"<FONT FACE=x>a</FONT>", 0, {"a:0"}},
        {"a stray closing tag is skipped", u"</B>a</I>b", 0, {"a:0", "b:0"}},
        {"a closing tag that names another context is skipped",
         u"<B>a</I>b</B>c",
         0,
         {"a:10", "b:10", "c:0"}},
        {"an unclosed tag swallows the rest", u"a<B b", 0, {"a:0"}},
        {"plain text keeps the markup", u"<B>x</B>", HtmlPlainText, {"<B>x</B>:0"}},
        {"all bold and all italic", u"a<U>b</U>", HtmlAllBold | HtmlAllItalic, {"a:18", "b:38"}},
        {"BASEFONT sizes", u"<BASEFONT SIZE 7>a</BASEFONT><B><BASEFONT SIZE=2>b", 0, {"a:4", "b:12"}},
        {"BASEFONT size words",
         u"<B><BASEFONT SIZE=SMALL>a</BASEFONT></B><B><BASEFONT SIZE=BIG>b",
         0,
         {"a:12", "b:14"}},
        {"BASEFONT without a size is normal", u"<SMALL><BASEFONT COLOR=#00FF00>a", 0, {"a:0:3E0:-1:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HtmlDocument document(c.markup, c.flags, 0x7FFF);
        EXPECT_EQ(Describe(document), c.runs);
    }
}

TEST(HtmlParse, ColoursInEveryForm) {
    struct Case {
        const char16_t* markup;
        int32_t colour;
    };
    // A number after # is 24-bit and is reduced to five bits a channel, so 00ff00 becomes 0x03E0.
    // A decimal number is taken as the 16-bit value itself and must not exceed 32767. Whatever
    // cannot be read leaves the colour at -1, meaning none.
    const Case cases[] = {
        {u"<BASEFONT COLOR=RED>a", 0x7C00},     {u"<BASEFONT COLOR=\"navy\">a", 0x000F},
        {u"<BASEFONT COLOR=#FF0000>a", 0x7C00}, {u"<BASEFONT COLOR=#00ff00>a", 0x03E0},
        {u"<BASEFONT COLOR=31>a", 31},          {u"<BASEFONT COLOR=32767>a", 0x7FFF},
        {u"<BASEFONT COLOR=32768>a", -1},       {u"<BASEFONT COLOR=99999999999>a", -1},
        {u"<BASEFONT COLOR=nothing>a", -1},     {u"<BASEFONT COLOR>a", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.markup));
        const HtmlDocument document(c.markup, 0, 0);
        // The run is searched for by its text because its position in the list depends on the runs
        // the tags leave before it.
        const auto run = std::find_if(document.Runs().begin(), document.Runs().end(),
                                      [](const HtmlRun& r) { return r.text == u"a"; });
        // Ends the test here if the run is missing, since the next line would dereference the end
        // iterator.
        ASSERT_NE(run, document.Runs().end());
        EXPECT_EQ(run->colour, c.colour);
    }
}

TEST(HtmlParse, TheHeadSetsTitleColoursAndMarginsAndIsCutAway) {
    // Only the text between the BODY tags is laid out: the title leaves no run, and "tail" after
    // the closing tag is dropped.
    const HtmlDocument document(u"<TITLE>Greetings</TITLE><BODY TEXT=#00FF00 BGCOLOR=BLUE LINK=red VLINK=10 "
                                u"TOPMARGIN=5 LEFTMARGIN=\"7\" RIGHTMARGIN=3 BOTTOMMARGIN=2>x</BODY>tail",
                                0, 0x7FFF);
    EXPECT_EQ(Narrow(document.Title()), "Greetings");
    EXPECT_EQ(document.textColour, 0x03E0);
    EXPECT_EQ(document.backgroundColour, 0x001F);
    EXPECT_EQ(document.linkColour, 0x7C00);
    EXPECT_EQ(document.visitedLinkColour, 10);
    // The order is top, right, bottom, left.
    EXPECT_EQ(document.margins, (std::array<int32_t, 4>{5, 3, 2, 7}));
    EXPECT_EQ(Describe(document), std::vector<std::string>{"x:0"});

    // Without a head the text colour is the one given to the constructor, and the title, the other
    // colours and the margins fall back to fixed defaults.
    const HtmlDocument defaults(u"plain", 0, 0x1234);
    EXPECT_EQ(Narrow(defaults.Title()), "TOLVAR ONLINE");
    EXPECT_EQ(defaults.textColour, 0x1234);
    EXPECT_EQ(defaults.backgroundColour, 0);
    EXPECT_EQ(defaults.visitedLinkColour, 0x7C00);
    EXPECT_EQ(defaults.margins, (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST(HtmlParse, HostileHeadValuesAreRefusedOrHeld) {
    // 40000 is above the largest colour, 32767, so the text keeps the colour given to the
    // constructor.
    const HtmlDocument document(u"<BODY TOPMARGIN=-5 LEFTMARGIN=999999 TEXT=40000 BGCOLOR=#12>x", 0, 0x7FFF);
    EXPECT_EQ(document.margins[0], 0) << "a negative margin is ignored";
    EXPECT_EQ(document.margins[3], HtmlMaxMargin) << "a huge margin is held";
    EXPECT_EQ(document.textColour, 0x7FFF) << "a colour beyond 0x7FFF is ignored";

    const std::u16string longTitle = u"<TITLE>" + std::u16string(300, u'x');
    EXPECT_EQ(HtmlDocument(longTitle, 0, 0).Title().size(), static_cast<size_t>(HtmlMaxTitle))
        << "an unclosed title stops at the end of the text and keeps 256 characters";
    // With this flag the head is not read, so even a well-formed title leaves the default in
    // place.
    EXPECT_EQ(Narrow(HtmlDocument(u"<TITLE>T</TITLE>x", HtmlNoHeadNoLinks, 0).Title()), "TOLVAR ONLINE");
}

TEST(HtmlParse, LinksTakeTheirAttributes) {
    // The inner A opens no link, so the first closing tag ends the outer one. That is why "two"
    // still belongs to link 0, "three" belongs to none, and the second closing tag has nothing to
    // close.
    const HtmlDocument document(
        u"<A HREF=\"http://a.example/\" NAME=\"Top\" INT>one<A HREF=\"y\">two</A>three</A>"
        u"<a href=\"q\\\"uote\">four</a><A NAME=\"anchor\">five</A>",
        0, 0);
    ASSERT_EQ(document.Links().size(), 3u) << "the A inside an open link is skipped";
    EXPECT_EQ(Narrow(document.Links()[0].href), "http://a.example/");
    EXPECT_EQ(Narrow(document.Links()[0].name), "Top");
    EXPECT_TRUE(document.Links()[0].internal);
    EXPECT_EQ(Narrow(document.Links()[1].href), "q\"uote") << "a backslash takes the next character";
    EXPECT_FALSE(document.Links()[1].internal);
    EXPECT_EQ(Narrow(document.Links()[2].name), "anchor");
    // The link bit, 10000, needs a target. The anchor "five" has link index 2 but style 0, so it
    // can be found by name without being marked as a link.
    EXPECT_EQ(Describe(document),
              (std::vector<std::string>{"one:10000:FFFFFFFF:0:0", "two:10000:FFFFFFFF:0:0", "three:0",
                                        "four:10000:FFFFFFFF:1:0", "five:0:FFFFFFFF:2:0"}))
        << "only a link with a target is marked as one";

    const HtmlDocument skipped(u"<A HREF=\"x\">a</A>", HtmlNoHeadNoLinks, 0);
    EXPECT_TRUE(skipped.Links().empty());
    EXPECT_EQ(Describe(skipped), std::vector<std::string>{"a:0"});

    const std::u16string longTarget = u"<A HREF=\"" + std::u16string(400, u'h') + u"\">x</A>";
    EXPECT_EQ(HtmlDocument(longTarget, 0, 0).Links()[0].href.size(), static_cast<size_t>(HtmlMaxLinkText));
    // The value has no quotes, and the quoted "b" stands after the tag. The link is still created,
    // with an empty target.
    const HtmlDocument unquoted(u"<A HREF=x>a</A>\"b\"", 0, 0);
    ASSERT_EQ(unquoted.Links().size(), 1u);
    EXPECT_TRUE(unquoted.Links()[0].href.empty()) << "a quote is looked for only inside the tag";
}

TEST(HtmlParse, CountsAndNestingAreBounded) {
    // Each BR starts a new run, so 3000 of them ask for more runs than the limit. The surplus is
    // dropped and the parse still finishes.
    std::u16string manyRuns;
    for (int i = 0; i < 3000; ++i) {
        manyRuns += u"x<BR>";
    }
    EXPECT_EQ(HtmlDocument(manyRuns, 0, 0).Runs().size(), static_cast<size_t>(HtmlMaxRuns));

    std::u16string manyLinks;
    for (int i = 0; i < 600; ++i) {
        manyLinks += u"<A HREF=\"t\">x</A>";
    }
    EXPECT_EQ(HtmlDocument(manyLinks, 0, 0).Links().size(), static_cast<size_t>(HtmlMaxLinks));

    // 200000 open tags that are never closed: the depth of nesting must not turn into depth of the
    // call stack.
    std::u16string deep;
    for (int i = 0; i < 200000; ++i) {
        deep += u"<B>";
    }
    deep += u"end";
    const auto start = std::chrono::steady_clock::now();
    const HtmlDocument nested(deep, 0, 0);
    EXPECT_LE(nested.Runs().size(), static_cast<size_t>(HtmlMaxRuns));
    // Not a speed goal: a parse that recursed or rescanned would take minutes, not seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(HtmlParse, AddRunRefusesOnceTheRunsAreFull) {
    HtmlDocument document(u"", 0, 0);
    // Empties the run list first, so that exactly HtmlMaxRuns additions fit and the next one is
    // the first to be refused.
    document.Clear();
    for (int i = 0; i < HtmlMaxRuns; ++i) {
        ASSERT_TRUE(document.AddRun(u"", 0, -1, -1, 0));
    }
    EXPECT_FALSE(document.AddRun(u"more", 0, -1, -1, 0));
    EXPECT_EQ(document.Runs().size(), static_cast<size_t>(HtmlMaxRuns));
}

TEST(VisitedLinks, TheFiveHundredAndFirstTargetReplacesTheFirst) {
    VisitedLinkRing ring;
    // Makes 500 different targets: the letter gives i % 26 and the number of x's gives i / 26. So
    // 0 is "A", 25 is "Z", 26 is "Ax" and 499 is "F" with 19 x's. They stay different when case is
    // ignored, so each takes a place of its own.
    for (int i = 0; i < 500; ++i) {
        ring.Add(u"http://site/" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                 std::u16string(static_cast<size_t>(i / 26), u'x'));
    }
    EXPECT_TRUE(ring.Contains(u"HTTP://SITE/A")) << "compared case-blind";
    // The ring is full, so this takes the place of the oldest target, "A", and leaves "B" where it
    // is.
    ring.Add(u"http://site/new");
    EXPECT_FALSE(ring.Contains(u"http://site/A"));
    EXPECT_TRUE(ring.Contains(u"http://site/B"));
    EXPECT_TRUE(ring.Contains(u"http://site/new"));
    EXPECT_FALSE(ring.Contains(u""));
}

} // namespace
