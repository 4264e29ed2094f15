#include "tests/ui/html_fixture.h"

#include "gfx/painter.h"
#include "platform/events.h"
#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "ui/application_requests.h"
#include "ui/html_view.h"
#include "ui/link_destinations.h"
#include "ui/tooltip_gump.h"
#include "ui/window_list_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Without a frame or a scroll bar the content starts at 0, 0 and fills the view, so no offset
// enters the expected numbers.
constexpr uint32_t Bare = HtmlNoFrame | HtmlNoScrollBar;
constexpr uint16_t Ink = 0x7FFF;

// A top-level window that records the commands its children report.
class Holder : public Gump {
  public:
    Holder() : Gump(0, 0, nullptr, 1, 300, 200) {}
    void OnCommand(int32_t id) override { commands.push_back(id); }
    void OnTab() override { ++tabs; }
    std::vector<int32_t> commands;
    int tabs = 0;
};

class HtmlViews : public uitest::HtmlFixture {
  protected:
    void SetUp() override {
        HtmlFixture::SetUp();
        // The lists are static and still hold what the previous test recorded.
        opened.clear();
        sent.clear();
        // The callbacks capture nothing and so can reach only static members. Returning true
        // reports the address as opened.
        TheApplicationRequests().openUrlInBrowser = [](const char* url) {
            opened.push_back(url);
            return true;
        };
        TheLinkDestinations().gmsSendLine = [](int32_t kind, const char16_t* text) {
            // Copies each 16-bit unit into a char, which keeps the text intact only for ASCII, as
            // used here.
            sent.push_back(std::to_string(kind) + " " +
                           std::string(text, text + std::char_traits<char16_t>::length(text)));
        };
        holder = new Holder();
        holder->Link(nullptr);
    }
    void TearDown() override {
        // Some tests end with Shift down. It is released before the base class tears down, while
        // the display is still there to take the call.
        display->SetKeyDown(platform::vk::Shift, false);
        HtmlFixture::TearDown();
    }
    HtmlView* MakeView(uint32_t style, std::u16string_view text, int32_t width = 200, int32_t height = 60) {
        // The id 7 is what the view reports to the holder in the press test. The fourth argument
        // says whether Tab goes to the parent; here it does not, so Tab types spaces.
        auto* view = new HtmlView(holder, 7, style, false, true);
        view->SetRect(0, 0, width, height);
        view->SetText(text, Ink);
        return view;
    }
    void Type(HtmlView* view, std::u16string_view keys) {
        for (const char16_t key : keys) {
            view->OnKey(key);
        }
    }

    Holder* holder = nullptr;
    static inline std::vector<std::string> opened;
    static inline std::vector<std::string> sent;
};

TEST_F(HtmlViews, OnlyHttpAndHttpsLinksReachTheBrowser) {
    struct Case {
        const char16_t* target;
        bool opens;
    };
    // The scheme alone does not decide: a space, a character beyond ASCII or a control character
    // in the address keeps an http target from the browser as well.
    const Case cases[] = {
        {u"https://example.com/a", true},
        {u"http://example.com", true},
        {u"javascript:alert(1)", false},
        {u"file:///etc/passwd", false},
        {u"ftp://example.com/", false},
        {u"mailto:someone@example.com", false},
        {u"http://exa mple.com/", false},
        {u"http://example.com/\u00E9", false},
        {u"http://example.com/\u0001", false},
        {u"//example.com/", false},
        {u"steam://run/1", false},
    };
    for (const Case& c : cases) {
        const std::u16string target = c.target;
        SCOPED_TRACE(std::string(target.begin(), target.end()));
        opened.clear();
        HtmlView* view = MakeView(Bare, u"<A HREF=\"" + target + u"\">go</A>");
        view->SetSelection(1, 1);
        // "go" covers columns 0 to 8 of the first line, so this point lies on the link.
        view->OnLButtonUp(2, 5);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // A failed count above does not stop the test, so the list is checked again before its
        // first entry is read.
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened[0], std::string(target.begin(), target.end()));
        }
        // This holds for the refused targets too: the click counts as following the link even when
        // nothing is opened.
        EXPECT_EQ(view->SelectionStart(), -1) << "following a link clears the selection";
        view->Close();
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(HtmlViews, InternalLinksGoToTheMessagingServiceAsOneLine) {
    // The line feed inside the target is dropped, so the service receives one line. The 1 in front
    // of the text is the kind passed to the callback.
    HtmlView* view = MakeView(Bare, u"<A INT HREF=\"page\nme\">go</A>");
    view->OnLButtonUp(2, 5);
    EXPECT_EQ(sent, std::vector<std::string>{"1 pageme"});
    EXPECT_TRUE(opened.empty());
}

TEST_F(HtmlViews, NoLinksAreFollowedInPlainOrLinklessViews) {
    // In the plain view the markup is itself the text, so both points fall on ordinary characters.
    // In the linkless view the tag is read but makes no link.
    for (const uint32_t style : {Bare | HtmlPlainText, Bare | HtmlNoHeadNoLinks}) {
        HtmlView* view = MakeView(style, u"<A HREF=\"https://example.com/\">go</A>");
        view->OnLButtonUp(2, 5);
        view->OnLButtonUp(30, 5);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(HtmlViews, AnAnchorScrollsWithoutChangingTheSelection) {
    HtmlView* view =
        MakeView(Bare, u"<A HREF=\"#end\">go</A><BR>a<BR>b<BR>c<BR><A NAME=\"end\">e</A>", 100, 36);
    // Five lines of 18 make 90 pixels, and 36 of them show, which leaves 54 to scroll.
    EXPECT_EQ(view->ScrollRange(), 5 * 18 - 36);
    view->SetSelection(1, 1);
    view->OnLButtonUp(2, 5);
    // The anchor is on the fifth line, at 4 * 18 = 72. That lies beyond the range, so the view
    // stops at 54.
    EXPECT_EQ(view->ScrollPosition(), 54) << "the anchor's line, held to the range";
    EXPECT_EQ(view->SelectionStart(), 1);
    EXPECT_EQ(view->SelectionEnd(), 1);
}

TEST_F(HtmlViews, ScrollStepsAndThumbMoves) {
    HtmlView* view = MakeView(Bare, u"a<BR>b<BR>c<BR>d<BR>e", 100, 36);
    ASSERT_EQ(view->ScrollRange(), 54);
    struct Step {
        const char* what;
        bool step;
        // For a step, a is the direction, 1 for down and 0 for up, and b is not used. For a thumb
        // move, a is the thumb's position and b its range.
        int32_t a, b;
        int32_t position;
    };
    // Each step starts from the position the one before it left. A thumb at 50 of 100 gives 54 *
    // 50 / 100 = 27, and a range of 0 leaves the position at 54.
    const Step steps[] = {
        {"a line down", true, 1, 0, 18},
        {"three more stop at the range", true, 1, 0, 36},
        {"", true, 1, 0, 54},
        {"", true, 1, 0, 54},
        {"a line up", true, 0, 0, 36},
        {"half of the thumb's range", false, 50, 100, 27},
        {"past the end is held", false, 300, 100, 54},
        {"a range of 0 changes nothing", false, 10, 0, 54},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.step) {
            view->OnScrollBarStep(s.a, nullptr);
        } else {
            view->OnScrollBarMoved(s.a, s.b, nullptr);
        }
        EXPECT_EQ(view->ScrollPosition(), s.position);
    }
}

TEST_F(HtmlViews, WithoutFrameOrScrollBarTheContentIsTheWholeView) {
    HtmlView* view = MakeView(Bare, u"x", 120, 40);
    EXPECT_EQ(view->ContentRect(), (Rect{0, 0, 120, 40}));
    EXPECT_EQ(view->ScrollBarWidth(), 0);
    EXPECT_EQ(view->FirstChild(), nullptr);
}

TEST_F(HtmlViews, ThePlaceholderGoesOnTheFirstClickAndNeverComesBack) {
    HtmlView* view = MakeView(Bare | HtmlPlainText, u"Type here");
    // The first press empties the text wherever it lands, puts the caret at 0 and takes the
    // keyboard focus. The second press, on the text typed since, must only move the caret.
    view->OnLButtonDown(50, 5);
    EXPECT_EQ(view->Text(), u"");
    EXPECT_EQ(view->SelectionStart(), 0);
    EXPECT_EQ(KeyboardFocusGump(), view);
    Type(view, u"hi");
    view->OnLButtonDown(1, 5);
    EXPECT_EQ(view->Text(), u"hi");
    EXPECT_EQ(view->SelectionStart(), 0) << "the click put the caret before the first character";
}

// Only the first run is edited; a reply's body quotes the original in runs after it.
TEST_F(HtmlViews, APressBelowTheEditedTextPutsTheCaretAtItsEnd) {
    HtmlView* view = MakeView(Bare, u"[Write here]\n\n<BQ>The original\n</BQ>", 200, 120);
    // This point is below the edited text and among the quoted lines. It must neither lose the
    // caret nor move the editing into the quotation.
    view->OnLButtonDown(20, 100);
    EXPECT_EQ(view->Text(), u"") << "the placeholder went";
    EXPECT_EQ(view->SelectionStart(), 0);
    Type(view, u"hi");
    EXPECT_EQ(view->Text(), u"hi") << "what is typed goes into the edited text";
    std::u16string quoted;
    // Starts at 1 because run 0 is the edited text, the one that Text returns.
    for (size_t run = 1; run < view->Document()->Runs().size(); ++run) {
        quoted += view->Document()->Runs()[run].text;
    }
    EXPECT_NE(quoted.find(u"The original"), std::u16string::npos) << "the quoted original stays";
    view->OnLButtonDown(1, 5);
    EXPECT_EQ(view->SelectionStart(), 0) << "a press on a character still finds it";
    view->OnLButtonDown(20, 100);
    EXPECT_EQ(view->SelectionStart(), 2);
    Type(view, u"!");
    EXPECT_EQ(view->Text(), u"hi!");
}

TEST_F(HtmlViews, ShiftDeleteThenShiftInsertMovesTheSelection) {
    HtmlView* view = MakeView(Bare | HtmlPlainText, u"hello world");
    view->BeginEditing();
    // Set again because BeginEditing drops the text that was there as a placeholder; the text
    // given afterwards is kept.
    view->SetText(u"hello world", Ink);
    // Selects "hello ", six characters including the space.
    view->SetSelection(0, 6);
    display->SetKeyDown(platform::vk::Shift, true);
    view->OnKey(0xE02E);
    EXPECT_EQ(view->Text(), u"world");
    EXPECT_EQ(HtmlViewClipboard(), u"hello ");
    // Shift has to be up for End, or the key would extend a selection instead of moving the caret.
    // It goes down again for Insert, which then pastes at 5 and leaves the caret at 5 + 6 = 11.
    display->SetKeyDown(platform::vk::Shift, false);
    view->OnKey(0xE023);
    display->SetKeyDown(platform::vk::Shift, true);
    view->OnKey(0xE02D);
    EXPECT_EQ(view->Text(), u"worldhello ");
    EXPECT_EQ(view->SelectionStart(), 11);
}

TEST_F(HtmlViews, EditingKeys) {
    HtmlView* view = MakeView(Bare | HtmlPlainText, u"");
    view->BeginEditing();
    struct Step {
        const char* what;
        int key;
        bool shift;
        std::u16string text;
        int32_t start, end;
    };
    // The steps build on each other, so a new one changes what the later ones must expect. After
    // the tab and Enter the text is four spaces, a line feed and a, with the caret at 5, the start
    // of the second line. Up therefore goes to 0, the same column one line higher, and Down
    // returns to 5.
    const Step steps[] = {
        {"typing", u'a', false, u"a", 1, 1},
        {"", u'b', false, u"ab", 2, 2},
        {"", u'c', false, u"abc", 3, 3},
        {"backspace", 8, false, u"ab", 2, 2},
        {"home", 0xE024, false, u"ab", 0, 0},
        {"right", 0xE027, false, u"ab", 1, 1},
        {"shift and end select", 0xE023, true, u"ab", 1, 2},
        {"delete takes the selection", 0xE02E, false, u"a", 1, 1},
        {"left", 0xE025, false, u"a", 0, 0},
        {"left at the start stays", 0xE025, false, u"a", 0, 0},
        {"tab inserts four spaces", 9, false, u"    a", 4, 4},
        {"enter a line feed", 13, false, u"    \na", 5, 5},
        {"up goes to the line above", 0xE026, false, u"    \na", 0, 0},
        {"down comes back", 0xE028, false, u"    \na", 5, 5},
        {"delete the character at the caret", 0xE02E, false, u"    \n", 5, 5},
        {"a character the font lacks is not typed", 0x4E00, false, u"    \n", 5, 5},
        {"escape drops the selection", 27, false, u"    \n", -1, -1},
        {"and typing needs a caret", u'z', false, u"    \n", -1, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Set for each step, so that Shift from the selecting step does not carry over into the
        // next.
        display->SetKeyDown(platform::vk::Shift, s.shift);
        view->OnKey(s.key);
        EXPECT_EQ(view->Text(), s.text);
        EXPECT_EQ(view->SelectionStart(), s.start);
        EXPECT_EQ(view->SelectionEnd(), s.end);
    }
}

TEST_F(HtmlViews, ASingleLineViewTakesNoEnterAndStopsPastAHundredCharacters) {
    HtmlView* view = MakeView(Bare | HtmlPlainText | HtmlSingleLine, u"");
    view->BeginEditing();
    view->OnKey(13);
    EXPECT_EQ(view->Text(), u"");
    for (int i = 0; i < 120; ++i) {
        view->OnKey(u'x');
    }
    // A key is refused only once the text is longer than 100 characters. The 101st is therefore
    // still accepted, and the other 19 are dropped.
    EXPECT_EQ(view->Text().size(), 101u);
}

TEST_F(HtmlViews, AReadOnlyViewTakesOnlyEscape) {
    HtmlView* view = MakeView(Bare | HtmlReadOnly, u"abc");
    view->SetSelection(1, 1);
    // The focus is given by hand so that its loss on Escape can be seen.
    SetKeyboardFocus(view);
    for (const int key : {int(u'x'), 8, 9, 13, 0xE02E, 0xE024}) {
        view->OnKey(key);
    }
    EXPECT_EQ(view->Text(), u"abc");
    EXPECT_EQ(view->SelectionStart(), 1);
    view->OnKey(27);
    EXPECT_EQ(view->SelectionStart(), -1);
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
}

TEST_F(HtmlViews, TabGoesToTheParentWhenAsked) {
    // The fourth argument is true here, so Tab calls OnTab on the parent and types no spaces.
    auto* view = new HtmlView(holder, 3, Bare | HtmlPlainText, true, true);
    view->SetRect(0, 0, 100, 30);
    view->SetText(u"a", Ink);
    view->BeginEditing();
    view->OnKey(9);
    EXPECT_EQ(holder->tabs, 1);
    EXPECT_EQ(view->Text(), u"");
}

TEST_F(HtmlViews, APressReportsTheIdWhenTheStyleAsks) {
    HtmlView* view = MakeView(Bare | HtmlReadOnly | HtmlReportsPress, u"x", 100, 30);
    view->OnLButtonDown(5, 5);
    // Column 150 is outside the view, which is 100 wide, so this press reports nothing.
    view->OnLButtonDown(150, 5);
    EXPECT_EQ(holder->commands, std::vector<int32_t>{7});
}

TEST_F(HtmlViews, ShiftDragResizesAndTheSizeIsRemembered) {
    HtmlView* view = MakeView(Bare, u"x", 100, 40);
    view->SetResizable(true);
    display->SetKeyDown(platform::vk::Shift, true);
    view->OnLButtonDown(10, 10);
    // The drag covers 30 and 20 pixels from the press at 10, 10, and the same amounts are added to
    // the size: 100 + 30 and 40 + 20.
    view->OnMouseDrag(40, 30);
    EXPECT_EQ(view->Width(), 130);
    EXPECT_EQ(view->Height(), 60);
    EXPECT_EQ(LastHtmlViewPlacement().width, 130);
    // Would bring the width to 130 - 140 = -10, so the size stays as it was.
    view->OnMouseDrag(-100, 30);
    EXPECT_EQ(view->Width(), 130) << "a side below 30 pixels is refused";
    display->SetKeyDown(platform::vk::Shift, false);
    view->OnMouseDrag(50, 40);
    // Counted from 40, 30, the last point that was accepted: 50 - 40 = 10. The refused drag to
    // -100 does not become the new starting point.
    EXPECT_EQ(view->Left(), 10) << "releasing Shift turns resizing into moving";
    view->OnLButtonUp(50, 40);
    EXPECT_EQ(LastHtmlViewPlacement().x, 10);
}

TEST_F(HtmlViews, InvertingSwapsColoursAndKeepsThemVisible) {
    HtmlView* view = MakeView(Bare | HtmlReadOnly, u"", 10, 10);
    Image16* picture = view->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    // The three pixels cover the cases: white turns into 0 and is raised to 1, 0 turns into
    // 0x7FFF, and any other colour has its 15 bits flipped.
    picture->pixels[0] = 0x7FFF;
    picture->pixels[1] = 0;
    picture->pixels[2] = 0x1234;
    view->InvertRect({0, 0, 3, 1});
    EXPECT_EQ(picture->pixels[0], 1) << "black would be transparent";
    EXPECT_EQ(picture->pixels[1], 0x7FFF);
    EXPECT_EQ(picture->pixels[2], 0x7FFF & ~0x1234);
}

TEST_F(HtmlViews, BlackTextIsDrawnInTheDarkestColourThatShows) {
    HtmlView* view = MakeView(Bare | HtmlReadOnly, u"");
    // 0 marks a transparent pixel in the picture, so text asked for in 0 has to be drawn as 1.
    view->SetText(u"Close", 0);
    view->Redraw();
    const Image16* picture = view->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(std::count(picture->pixels.begin(), picture->pixels.end(), uint16_t{1}), 0)
        << "the letters, not holes that let the window below show through";
}

TEST_F(HtmlViews, TheTooltipShowsItsTextThroughTheView) {
    // The display size and the text colour are set before the tooltip is created, because its
    // constructor already builds the text view.
    testkit::SetDisplayGeometry({640, 480});
    TheOptionValues().toolTipTextColor = 0x7FFF;
    auto* tooltip = new TooltipGump(u"Close");
    EXPECT_EQ(TheWindowList().TheTooltipGump.Get(), tooltip);
    EXPECT_GE(tooltip->Width(), 65 + 6) << "a one-word tooltip is at least the first trial width wide";
    // The cast relies on the text view being the tooltip's first child.
    auto* view = static_cast<HtmlView*>(tooltip->FirstChild());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Left(), 2);

    std::vector<uint16_t> frame(640 * 480, 0);
    Painter painter({frame.data(), 640, 480, 640});
    tooltip->Draw(painter);
    int textPixels = 0;
    for (int32_t y = 0; y < tooltip->Height(); ++y) {
        for (int32_t x = 0; x < tooltip->Width(); ++x) {
            // Only pixels of exactly the text colour count, so the background and the border do
            // not add to the sum.
            textPixels += frame[static_cast<size_t>(y * 640 + x)] == Ink ? 1 : 0;
        }
    }
    // "Close" in the normal font: five blocks of 3 x 2 pixels, centred in the view.
    EXPECT_EQ(textPixels, 5 * 3 * 2);
    // Row 6 is the view's offset of 2 plus glyph row 4. The column is the same offset plus the
    // centring: "Close" takes 20 of 65 pixels and starts at (65 - 20 - 1) / 2 = 22.
    EXPECT_EQ(frame[static_cast<size_t>(6 * 640 + 2 + 22)], Ink);
}

} // namespace
