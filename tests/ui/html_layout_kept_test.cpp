#include "tests/ui/html_fixture.h"

#include "gfx/pixel_layout.h"
#include "ui/html_document.h"

#include <utility>
#include <vector>

namespace {

constexpr uint16_t Ink = 0x7FFF;
const Rect Narrow{10, 5, 30, 60};

using Carets = std::vector<std::pair<int32_t, int32_t>>;

// Where the caret of every index of the first run is drawn, and the character found back under it.
Carets CaretsOf(const HtmlDocument& document, const Rect& content) {
    Carets carets;
    const auto count = static_cast<int32_t>(document.Runs().front().text.size());
    for (int32_t index = 0; index <= count; ++index) {
        int32_t x = -1, y = -1;
        EXPECT_TRUE(document.CaretPosition(index, &x, &y, content, 0));
        carets.emplace_back(x, y);
        carets.emplace_back(index, document.CharIndexAtPoint(x, y + 3, content, 0));
    }
    return carets;
}

// The same questions asked of a document that never laid anything out.
Carets FreshCaretsOf(const HtmlDocument& document, const Rect& content) {
    HtmlDocument fresh(document.Runs().front().text, document.Flags(), Ink);
    fresh.Runs() = document.Runs();
    fresh.margins = document.margins;
    return CaretsOf(fresh, content);
}

std::pair<int32_t, int32_t> Measured(const HtmlDocument& document, int32_t width) {
    int32_t measuredWidth = -1, measuredHeight = -1;
    document.Measure(width, &measuredWidth, &measuredHeight);
    return {measuredWidth, measuredHeight};
}

class HtmlLayoutKept : public uitest::HtmlFixture {};

// Every change a view makes to a document after asking for carets, each followed by the same
// questions: the answers must be those of a document laid out for the first time, and must differ
// from the answers before the change.
TEST_F(HtmlLayoutKept, EveryChangeAfterAKeptLayoutGivesTheNewLayout) {
    const Rect content{10, 5, 50, 100};
    HtmlDocument document(u"ab cd", HtmlPlainText, Ink);
    Carets before = CaretsOf(document, content);
    ASSERT_EQ(before, CaretsOf(document, content)) << "asked twice, the same answers";
    ASSERT_EQ(before[6], (std::pair<int32_t, int32_t>{22, 5}));

    struct Change {
        const char* what;
        void (*apply)(HtmlDocument&);
    };
    const Change changes[] = {
        {"text of the same length edited in place",
         [](HtmlDocument& d) { d.Runs().front().text = u"ab|cd"; }},
        {"text grown", [](HtmlDocument& d) { d.Runs().front().text += u" ef gh"; }},
        {"a right margin", [](HtmlDocument& d) { d.margins[1] = 9; }},
        {"a left margin", [](HtmlDocument& d) { d.margins[3] = 2; }},
        {"text shortened", [](HtmlDocument& d) { d.Runs().front().text = u"ab"; }},
        {"a bar narrower than a letter", [](HtmlDocument& d) { d.Runs().front().text = u"a|"; }},
        {"bold style", [](HtmlDocument& d) { d.Runs().front().style |= TextStyleBold; }},
        {"big font", [](HtmlDocument& d) { d.Runs().front().style = TextStyleBig; }},
        {"an indent", [](HtmlDocument& d) { d.Runs().front().indent = 3; }},
        {"a single line",
         [](HtmlDocument& d) {
             d.Runs().front().text = u"ab\ncd";
             d.SetFlags(d.Flags() | HtmlSingleLine);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(document);
        const Carets after = CaretsOf(document, content);
        EXPECT_EQ(after, FreshCaretsOf(document, content));
        EXPECT_NE(after, before);
        before = after;
    }
}

TEST_F(HtmlLayoutKept, AnotherWidthOrScrollAfterAKeptLayoutGivesTheNewLayout) {
    HtmlDocument document(u"ab cd ef", HtmlPlainText, Ink);
    const Carets narrow = CaretsOf(document, Narrow);
    const Rect wide{10, 5, 60, 60};
    const Carets wideCarets = CaretsOf(document, wide);
    EXPECT_NE(wideCarets, narrow);
    EXPECT_EQ(wideCarets, FreshCaretsOf(document, wide));
    EXPECT_EQ(CaretsOf(document, Narrow), narrow) << "back to the first width";

    int32_t x = 0, y = 0;
    ASSERT_TRUE(document.CaretPosition(3, &x, &y, Narrow, 18));
    EXPECT_EQ(y, 23 - 18) << "scrolling moves the kept lines";
    EXPECT_EQ(document.CharIndexAtPoint(x, y + 3, Narrow, 18), 3);

    const std::pair<int32_t, int32_t> at100 = Measured(document, 100);
    const std::pair<int32_t, int32_t> at12 = Measured(document, 12);
    EXPECT_EQ(at100, (std::pair<int32_t, int32_t>{32, 18}));
    EXPECT_EQ(at12, (std::pair<int32_t, int32_t>{8, 54}));
    EXPECT_EQ(Measured(document, 100), at100);

    // A run that shrinks to fit is measured again for each width.
    const HtmlDocument shrinking(u"<BIG>abcdef</BIG>", HtmlShrinkLongRuns, Ink);
    EXPECT_EQ(Measured(shrinking, 100), (std::pair<int32_t, int32_t>{36, 18}));
    EXPECT_EQ(Measured(shrinking, 30), (std::pair<int32_t, int32_t>{24, 18}));
    EXPECT_EQ(Measured(shrinking, 100), (std::pair<int32_t, int32_t>{36, 18}));
}

TEST_F(HtmlLayoutKept, OtherFontsOrSpacesAfterAKeptLayoutGiveTheNewLayout) {
    HtmlDocument document(u"ab cd", HtmlPlainText, Ink);
    EXPECT_EQ(Measured(document, 100).first, 20);
    SetUnicodeSpaceWidth(7);
    EXPECT_EQ(Measured(document, 100).first, 24) << "a wider space";

    // The same names with wider letters, loaded afresh with the state as before.
    testkit::WriteBytes(Install() / "unifont1.mul", uitest::BlockFont(4).Bytes());
    ResetUnicodeFonts();
    SetUnicodeSpaceWidth(7);
    EXPECT_EQ(Measured(document, 100).first, 4 * 5 + 8) << "letters of the fonts loaded again";
}

// The caret after the last character is found on the first run alone; what the draw returns is
// still the height of every run.
TEST_F(HtmlLayoutKept, ACaretAfterTheEndDoesNotChangeTheHeightDrawn) {
    HtmlDocument document(u"ab<BR>cd<BR>ef", 0, Ink);
    size_t count = 0;
    for (const HtmlRun& run : document.Runs()) {
        count += run.text.size();
    }
    ASSERT_GT(document.Runs().size(), 1U);
    std::vector<uint16_t> pixels(64 * 60, 0);
    const Bitmap16View view{pixels.data(), 64, 60, 64, PixelLayout::Rgb555};
    EXPECT_EQ(document.Draw(view, std::nullopt, 0, -1, -1, false), 54);
    EXPECT_EQ(document.Draw(view, std::nullopt, 0, static_cast<int32_t>(count), -1, false), 54);
}

} // namespace
