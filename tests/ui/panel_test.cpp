/*
 * Exercises panels and the controls built on them: text lists, borders, scroll bars and popup
 * menus. Children report upwards through calls such as OnNotify, OnLineEntered and
 * OnScrollChanged, and RecordingPanel stands at the receiving end to keep what arrives. The Panels
 * tests drive lists inside a window, while the PanelArt tests first write small gump pictures of
 * known colours, so that sizes and single pixels can be predicted. Rows are 18 high throughout,
 * and a list's scroll range is its rows' height less its own height.
 */
#include "tests/ui/html_fixture.h"

#include "resources/image16.h"
#include "resources/language.h"
#include "settings/option_values.h"
#include "testkit/data_file_set.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "tests/ui/control_recorder.h"
#include "ui/button.h"
#include "ui/html_view.h"
#include "ui/panel.h"
#include "ui/panel_border.h"
#include "ui/panel_tiling.h"
#include "ui/popup_menu_panel.h"
#include "ui/text_list_panel.h"
#include "ui/thumb.h"

#include <string>
#include <vector>

namespace {

// Three different colours, none of them 0, so a pixel that reads 0 was not painted with any of
// them.
constexpr uint16_t A = 0x0421, B = 0x0842, C = 0x0C63;

// A panel that records what its children report and can refuse entered lines.
class RecordingPanel : public Panel {
  public:
    // With acceptsLines false the panel turns down entered lines, which is how a test reaches the
    // list's refusal path.
    explicit RecordingPanel(Gump* parent, bool acceptsLines = true, int32_t width = 200, int32_t height = 100)
        : accepts(acceptsLines) {
        SetBounds(0, 0, width, height);
        Link(parent);
    }
    void OnNotify(const WideString& what, Gump* sender) override {
        // A WideString may hold a null pointer, from which a std::u16string cannot be built, so
        // null is recorded as an empty text.
        notices.emplace_back(what.c_str() != nullptr ? what.c_str() : u"");
        senders.push_back(sender);
    }
    bool OnLineEntered(const WideString& text, Gump*) override {
        entered.emplace_back(text.c_str() != nullptr ? text.c_str() : u"");
        // The answer goes back to the list that submitted the line and decides whether the line
        // becomes history or stays in the input.
        return accepts;
    }
    void OnPopupClosed() override { ++popupsClosed; }
    // Keeps just the latest report, so a test sees the state after the last change and not the
    // steps before it.
    void OnScrollChanged(int32_t position, int32_t range, int32_t) override {
        lastPosition = position;
        lastRange = range;
    }
    bool accepts;
    std::vector<std::u16string> notices, entered;
    std::vector<Gump*> senders;
    int32_t lastPosition = 0, lastRange = 0;
    int popupsClosed = 0;
};

// Overrides nothing, so what the tests see from it is Panel's own handling of notices, presses and
// tooltips.
class PlainPanel : public Panel {
  public:
    PlainPanel(Gump* parent, int32_t x, int32_t y) {
        SetBounds(x, y, 50, 50);
        Link(parent);
    }
};

// A window that records the presses panels pass up to it.
class PressWindow : public Gump {
  public:
    // Placed at 100,100 so that screen and window coordinates differ; a test that sets the pointer
    // has to convert with LocalToScreen.
    PressWindow() : Gump(100, 100, nullptr, 1, 200, 200) {}
    void OnLButtonDown(int32_t x, int32_t y) override { presses.push_back({x, y}); }
    WideString GetTooltipText(int32_t, int32_t) override { return WideString(u"window tip"); }
    std::vector<Point> presses;
};

class Panels : public uitest::HtmlFixture {
  protected:
    void SetUp() override {
        HtmlFixture::SetUp();
        window = new PressWindow();
        window->Link(nullptr);
        top = new RecordingPanel(window);
    }
    // The list is 36 high, room for exactly two rows of 18. The maximum is the number of lines it
    // keeps before it drops the oldest.
    TextListPanel* MakeList(int32_t maximum = 100, bool hover = false) {
        auto* list = new TextListPanel(top, false, hover, maximum, 5, 0);
        list->SetRect(0, 0, 100, 36);
        return list;
    }
    PressWindow* window = nullptr;
    RecordingPanel* top = nullptr;
};

TEST(ContainerSounds, EachArtHasItsOpeningAndClosingSound) {
    struct Case {
        int32_t art;
        int32_t opening, closing;
    };
    // Arts 64, 80 and 271 each come directly after an art that has sounds and expect 0 both ways,
    // so a range reaching one too far would fail here.
    const Case cases[] = {{60, 72, 88},  {61, 72, 88},      {62, 47, 46},  {72, 47, 46}, {263, 47, 46},
                          {270, 47, 46}, {63, 79, 88},      {264, 79, 88}, {66, 45, 44}, {79, 45, 44},
                          {267, 45, 44}, {10851, 391, 457}, {64, 0, 0},    {80, 0, 0},   {271, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.art);
        EXPECT_EQ(GetContainerGumpSound(c.art, true), c.opening);
        EXPECT_EQ(GetContainerGumpSound(c.art, false), c.closing);
    }
}

TEST_F(Panels, NoticesGoUpWithTheIntermediatePanelAsSender) {
    auto* middle = new PlainPanel(top, 0, 0);
    auto* child = new PlainPanel(middle, 0, 0);
    // The middle panel has no handler of its own, so the notice moves on to its parent. The sender
    // becomes the middle panel, which means a parent sees its direct child and not the control
    // deeper down.
    middle->OnNotify(WideString(u"chosen"), child);
    ASSERT_EQ(top->senders.size(), 1u);
    EXPECT_EQ(top->senders[0], middle);
    EXPECT_EQ(top->notices[0], u"chosen");
}

TEST_F(Panels, PressesAndTooltipsGoToTheParent) {
    auto* panel = new PlainPanel(window, 10, 20);
    panel->OnLButtonDown(5, 5);
    ASSERT_EQ(window->presses.size(), 1u);
    // The panel stands at 10,20 in the window, so its local 5,5 becomes 15,25 there.
    EXPECT_EQ(window->presses[0], (Point{15, 25})) << "in the parent's coordinates";
    EXPECT_EQ(std::u16string(panel->GetTooltipText(0, 0).c_str()), u"window tip");
    EXPECT_FALSE(panel->UsesTransparency());
    EXPECT_TRUE(panel->Is(Panel::kKind));
}

TEST_F(Panels, NewLinesStayAtTheBottomUntilTheListIsCleared) {
    TextListPanel* list = MakeList();
    // No rows less the 36 of height gives -36: a negative range is the space still unfilled. Three
    // rows later give 54 - 36 = 18.
    EXPECT_EQ(list->ScrollRange(), -36);
    for (const char16_t* text : {u"one", u"two", u"three"}) {
        list->AddLine(text, 0x7FFF, 0, -1, -1);
    }
    EXPECT_EQ(list->ScrollRange(), 18);
    EXPECT_EQ(list->ScrollPosition(), 18) << "the view follows new lines";
    EXPECT_EQ(top->lastRange, 18);
    list->Clear();
    EXPECT_EQ(list->ScrollRange(), -36);
    EXPECT_EQ(list->ScrollPosition(), 0);
    list->AddLine(u"four", 0x7FFF, 0, -1, -1);
    EXPECT_EQ(list->ScrollPosition(), 0) << "after a clear new lines fill from the top";
    // One row of 18 in a height of 36 leaves 18 unfilled, hence -18, and nothing to scroll.
    EXPECT_EQ(list->ScrollRange(), -18);
}

TEST_F(Panels, AFullListReusesItsOldestLine) {
    TextListPanel* list = MakeList(3);
    for (const char16_t* text : {u"a", u"b", u"c", u"d"}) {
        list->AddLine(text, 0x7FFF, 0, -1, -1);
    }
    // The fourth line pushes out "a", leaving b, c and d: 54 - 36 = 18 to scroll.
    ASSERT_EQ(list->LineCount(), 3);
    EXPECT_EQ(list->Lines().front().text, u"b");
    EXPECT_EQ(list->ScrollRange(), 18);
    EXPECT_EQ(list->ScrollPosition(), 18);
    list->RemoveLine(u"c");
    EXPECT_EQ(list->LineCount(), 2);
    // Two rows fill the 36 exactly, so the range falls to 0 and the position, 18 until now, has to
    // come back with it.
    EXPECT_EQ(list->ScrollRange(), 0);
    EXPECT_EQ(list->ScrollPosition(), 0);
    // A text that is not in the list removes nothing.
    list->RemoveLine(u"nothing");
    EXPECT_EQ(list->LineCount(), 2);
}

TEST_F(Panels, ADollarSubmitsTheLineUnlessTheParentRefusesIt) {
    TextListPanel* list = MakeList();
    // The last line serves as the input line, so an empty one has to be there before text can be
    // set.
    list->AddLine(u"", 0x7FFF, 0, -1, -1);
    list->SetCaret(0);
    list->SetLastLineText(u"hello$");
    EXPECT_EQ(top->entered, std::vector<std::u16string>{u"hello"});
    // The accepted line is kept without its dollar and a fresh empty line follows it as the new
    // input, which makes two.
    ASSERT_EQ(list->LineCount(), 2);
    EXPECT_EQ(list->Lines().front().text, u"hello") << "the entered line stays as history";
    EXPECT_EQ(list->GetLastLineText(), u"");

    auto* refusing = new RecordingPanel(window, false);
    auto* other = new TextListPanel(refusing, false, false, 10, 1, 0);
    other->SetRect(0, 0, 100, 36);
    other->AddLine(u"", 0x7FFF, 0, -1, -1);
    other->SetLastLineText(u"kept$");
    // A refusal adds no new line: the text stays in the input for further editing, though its
    // dollar is gone.
    EXPECT_EQ(other->LineCount(), 1);
    EXPECT_EQ(other->GetLastLineText(), u"kept");
}

TEST_F(Panels, TheInputLineTakesKeysUpToItsLimit) {
    TextListPanel* list = MakeList();
    list->AddLine(u"", 0x7FFF, 0, -1, -1);
    list->SetCaret(0);
    // Mixes typed letters with keys that move the caret and delete. Of the a, c and b typed, only
    // "b" is left, with the caret behind it at 1.
    for (const int key : {int(u'a'), int(u'c'), 0xE025, int(u'b'), 0xE024, 0xE02E, 0xE023, 8}) {
        list->OnKey(key);
    }
    EXPECT_EQ(list->GetLastLineText(), u"b");
    EXPECT_EQ(list->Caret(), 1);
    // Fills the line to its limit in one go. A longer text leaves the caret where it was, and the
    // "y" typed afterwards must not make the line grow.
    list->SetLastLineText(std::u16string(TextListPanel::InputLimit, u'x'));
    EXPECT_EQ(list->Caret(), 1);
    list->OnKey(0xE023);
    list->OnKey(u'y');
    EXPECT_EQ(list->GetLastLineText().size(), static_cast<size_t>(TextListPanel::InputLimit));
    list->SetLastLineText(u"ab");
    EXPECT_EQ(list->Caret(), 2) << "a shorter text pulls the caret back";
    // Key 13 submits the line as a dollar does; the input that follows is empty, so the caret
    // returns to 0.
    list->OnKey(13);
    EXPECT_EQ(top->entered, std::vector<std::u16string>{u"ab"});
    EXPECT_EQ(list->Caret(), 0);
}

TEST_F(Panels, ScrollingIsHeldToTheRangeAndDrawingToleratesAnyPosition) {
    TextListPanel* list = MakeList();
    for (int i = 0; i < 5; ++i) {
        list->AddLine(u"line", 0x7FFF, 0, -1, -1);
    }
    // Five rows are 90 high, less 36 gives 54. The list already stands at that end, so the step
    // down that follows changes nothing.
    ASSERT_EQ(list->ScrollRange(), 54);
    list->ScrollStep(true);
    EXPECT_EQ(list->ScrollPosition(), 54);
    list->ScrollStep(false);
    EXPECT_EQ(list->ScrollPosition(), 36);
    list->ScrollToFraction(1, 2);
    // Half of 54 is 27, in the middle of a row: positions by fraction are not rounded to whole
    // rows.
    EXPECT_EQ(list->ScrollPosition(), 27);
    // A step from either extreme has to land in 0 to 54. Adding a row's 18 to INT32_MAX before
    // limiting it would overflow.
    list->ScrollTo(INT32_MAX);
    list->ScrollStep(true);
    EXPECT_EQ(list->ScrollPosition(), 54) << "a step from a wild position lands in the range";
    list->ScrollTo(INT32_MIN);
    list->ScrollStep(false);
    EXPECT_EQ(list->ScrollPosition(), 0);
}

TEST_F(Panels, HoveredRowsAreInvertedAndAClickNotifiesTheParent) {
    TextListPanel* list = MakeList(100, true);
    list->AddLine(u"first", 0x7FFF, 0, -1, -1);
    list->AddLine(u"second", 0x7FFF, 0, -1, -1);
    // Row two covers y 18 to 35 of the list, so 25 falls inside it. LocalToScreen changes x and y
    // in place, and the pointer has to be set before Redraw, which picks the hovered row from it.
    int32_t x = 10, y = 25;
    list->LocalToScreen(x, y);
    display->pointer = {x, y};
    list->Redraw();
    const Image16* picture = list->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PixelAt(1, 25), 0) << "outside the band's clip";
    // Inverted means that the row's background takes the line's own text colour, 0x7FFF.
    EXPECT_EQ(picture->PixelAt(50, 25), 0x7FFF) << "the background of the second row";
    EXPECT_EQ(picture->PixelAt(50, 5), 0) << "the first row is not hovered";
    // The click is given in the list's coordinates, and the notice carries the text of the row
    // that was hit.
    list->OnLButtonUp(10, 25);
    EXPECT_EQ(top->notices, std::vector<std::u16string>{u"second"});
}

TEST_F(Panels, NamedLinesCarryTheLanguageTag) {
    TextListPanel* list = MakeList();
    SetUserLanguageCode("deu");
    AppendNamedLine(list, 0, u"Ann", u"hi");
    // Without a name the text stands alone, with no colon before it. With no text either, or with
    // no list, the call adds nothing, so four calls leave two lines.
    AppendNamedLine(list, 0, nullptr, u"alone");
    AppendNamedLine(list, 0, nullptr, nullptr);
    AppendNamedLine(nullptr, 0, u"Ann", u"hi");
    ASSERT_EQ(list->LineCount(), 2);
    EXPECT_EQ(list->Lines()[0].text, u"Ann: hi");
    EXPECT_EQ(list->Lines()[0].colour, TheOptionValues().chatColorText);
    EXPECT_EQ(list->Lines()[1].text, u"alone");
    // The tag is the three-letter code set above.
    EXPECT_EQ(list->Lines()[0].tag.size(), 3u);
}

class PanelArt : public uitest::HtmlFixture {
  protected:
    void SetUp() override {
        HtmlFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter gumps;
        // Both rows of this 3 x 2 picture read A, B, C, so a pixel's colour tells which column of
        // the art it came from.
        const std::vector<uint16_t> piece{A, B, C, A, B, C};
        testkit::AddGumpArt(gumps, 2700, 3, 2, piece);
        // The bar's parts get sizes and colours that tell them apart: arrows 10 x 8 in B, the
        // thumb 10 x 6 in C, the track 10 x 4 in A.
        for (const int32_t arrow : {250, 251, 252, 253}) {
            testkit::AddGumpArt(gumps, arrow, 10, 8, std::vector<uint16_t>(80, B));
        }
        testkit::AddGumpArt(gumps, 254, 10, 6, std::vector<uint16_t>(60, C));
        testkit::AddGumpArt(gumps, 2701, 2, 3, std::vector<uint16_t>(6, C));
        testkit::AddGumpArt(gumps, 256, 10, 4, std::vector<uint16_t>(40, A));
        // The art has to be on disk before the table is opened on it.
        gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
        OpenTableAsWritten();
    }
};

TEST_F(PanelArt, ArtIsTiledAlongAStripAndCutAtItsEnd) {
    Image16 image(10, 8);
    // Starts at column 1 and fills 7: two whole copies of the 3 wide art, then one column of a
    // third. Column 0 and the two after the strip stay 0.
    TileGumpArtHorizontal(image, 2700, 1, 0, 7);
    const std::vector<uint16_t> row(image.pixels.begin(), image.pixels.begin() + 10);
    EXPECT_EQ(row, (std::vector<uint16_t>{0, A, B, C, A, B, C, A, 0, 0}));
    Image16 column(4, 10);
    // The 20 rows asked for run past the picture's 10, so the tiling has to stop at the picture's
    // bottom edge as well as at the strip's end.
    TileGumpArtVertical(column, 2700, 0, 1, 20);
    for (int32_t y = 1; y < 10; ++y) {
        EXPECT_EQ(column.PixelAt(0, y), A) << y;
        EXPECT_EQ(column.PixelAt(2, y), C) << y;
    }
    EXPECT_EQ(column.PixelAt(0, 0), 0);

    auto* border = new PanelBorder(nullptr);
    // The strip gives the length and the art the thickness: 8 x 2 lying down, and 3 x 5 when
    // upright. Pixel 6 is the first column of the third copy, hence A.
    border->SetRect(false, 2700, 4, 5, 8);
    EXPECT_EQ(border->Width(), 8);
    EXPECT_EQ(border->Height(), 2);
    EXPECT_EQ(border->LayerPicture(0)->PixelAt(6, 1), A);
    border->SetRect(true, 2700, 0, 0, 5);
    EXPECT_EQ(border->Width(), 3);
    EXPECT_EQ(border->Height(), 5);
    EXPECT_EQ(border->LayerPicture(0)->PixelAt(1, 4), B);
}

TEST_F(PanelArt, AViewScrollsByItsBar) {
    auto* view = new HtmlView(nullptr, 1, HtmlNoFrame | HtmlPlainText | HtmlReadOnly, false, true);
    view->SetRect(0, 0, 100, 60);
    view->SetText(u"a\nb\nc\nd\ne\nf", 0x7FFF);
    PanelScrollBar* bar = view->ScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view->ContentRect(), (Rect{0, 0, 90, 60})) << "the bar's width is kept free at the right";
    EXPECT_EQ(bar->Left(), 90);
    EXPECT_EQ(bar->Height(), 60);
    // Six rows of 18 are 108, less the view's 60 leaves 48 to scroll.
    ASSERT_EQ(view->ScrollRange(), 6 * 18 - 60);
    EXPECT_EQ(bar->ThumbTop(), 8) << "the thumb's track starts below the up arrow";

    bar->OnLButtonDown(5, 55);
    EXPECT_EQ(view->ScrollPosition(), 18) << "the down arrow fires at once";
    // Between the arrows the 6 high thumb has 60 - 8 - 8 - 6 + 1 = 39 possible places. Position 18
    // of 48 gives 39 * 18 / 48 = 14 after rounding down, so the thumb's top is at 22.
    EXPECT_EQ(bar->ThumbTop(), 8 + 39 * 18 / 48);
    for (int idle = 0; idle < 5; ++idle) {
        bar->OnIdle();
    }
    EXPECT_EQ(view->ScrollPosition(), 18) << "then waits five idle calls";
    bar->OnIdle();
    EXPECT_EQ(view->ScrollPosition(), 36);
    // Releasing the button has to end the repeating, or the idle call that follows would scroll
    // on.
    bar->OnLButtonUp(5, 55);
    bar->OnIdle();
    EXPECT_EQ(view->ScrollPosition(), 36);

    // At position 36 the thumb's top is 8 + 39 * 36 / 48 = 37, so y 10 lies above it on the track
    // and the view goes up one row.
    bar->OnLButtonDown(5, 10);
    bar->OnLButtonUp(5, 10);
    EXPECT_EQ(view->ScrollPosition(), 18) << "a press on the track above the thumb works the up arrow";

    // The thumb is a control of its own: the drag reaches it, in its coordinates.
    Thumb* thumb = bar->ThumbGump();
    ASSERT_NE(thumb, nullptr);
    thumb->OnLButtonDown(2, 2);
    // The drag goes far past the end of the track. The thumb is held at 46, its last place, and
    // that place has to stand for the full range of 48.
    thumb->OnMouseDrag(2, 200);
    thumb->OnLButtonUp(2, 200);
    EXPECT_EQ(bar->ThumbTop(), 60 - 8 - 6) << "the thumb stops above the down arrow";
    EXPECT_EQ(view->ScrollPosition(), view->ScrollRange());
}

TEST_F(PanelArt, TheBarDrawsItsArrowControlsAndThumbOverTheTrack) {
    auto* owner = new RecordingPanel(nullptr, true, 100, 100);
    auto* bar = new PanelScrollBar(owner);
    bar->SetRect(0, 0, 40);
    ASSERT_NE(bar->UpArrow(), nullptr);
    EXPECT_TRUE(bar->UpArrow()->Is(Button::kKind));
    EXPECT_EQ(bar->UpArrow()->Parent(), bar);
    EXPECT_EQ(bar->DownArrow()->Top(), 40 - 8);
    EXPECT_EQ(bar->ThumbGump()->Parent(), bar);

    uitest::TestScreen screen(20, 40, 0);
    Painter painter(screen.View());
    bar->Draw(painter);
    struct Case {
        int32_t x, y;
        uint16_t colour;
    };
    // The thumb is drawn one column in from the bar's left edge, over columns 1 to 10 and rows 8
    // to 13. That is why 0,8 still shows the track and 10,13 the thumb. Row 31 is the last of the
    // track before the down arrow.
    for (const Case& c : {Case{0, 0, B}, Case{9, 7, B}, Case{0, 32, B}, Case{9, 39, B}, Case{0, 8, A},
                          Case{1, 8, C}, Case{10, 13, C}, Case{1, 14, A}, Case{5, 31, A}}) {
        EXPECT_EQ(screen.At(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

// Laid out again (its window resized, a divider moved), the bar's new thumb still stands where the
// list does, not back at the top.
TEST_F(PanelArt, ABarLaidOutAgainKeepsItsThumbWhereTheListStands) {
    auto* owner = new RecordingPanel(nullptr, true, 100, 200);
    auto* bar = new PanelScrollBar(owner);
    bar->SetRect(0, 0, 60);
    struct Case {
        const char* what;
        int32_t position, range, height, thumbTop;
    };
    // One bar runs through the cases, so each starts from the height the case before left. Half
    // way at height 108 there are 87 places, and 87 * 20 / 40 is 43 after rounding down, which
    // puts the thumb at 51.
    const Case cases[] = {
        {"at the end, as long as before", 40, 40, 60, 60 - 8 - 6},
        {"at the end, taller", 40, 40, 150, 150 - 8 - 6},
        {"at the start", 0, 40, 150, 8},
        {"half way", 20, 40, 108, 8 + (108 - 8 - 6 - 8 + 1) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->SetPosition(c.position, c.range);
        // Only the height is passed here, so the bar has to remember the position and range set
        // just before.
        bar->SetRect(0, 0, c.height);
        EXPECT_EQ(bar->ThumbTop(), c.thumbTop);
    }
}

TEST_F(PanelArt, APopupOfThirtyStringsShowsElevenRowsAndScrolls) {
    auto* window = new PressWindow();
    window->Link(nullptr);
    auto* owner = new RecordingPanel(window, true, 300, 400);
    std::vector<std::u16string> texts;
    for (int i = 0; i < 30; ++i) {
        texts.push_back(u"item" + std::u16string(1, static_cast<char16_t>(u'A' + i / 10)) +
                        std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    }
    // The pointers are taken only when texts is complete: growing the vector moves its strings,
    // and pointers taken earlier could be left dangling.
    std::vector<const char16_t*> strings;
    for (const std::u16string& text : texts) {
        strings.push_back(text.c_str());
    }
    auto* menu = new PopupMenuPanel(owner, strings, 0);
    // Two borders of 2 and eleven rows of 18 make 202. The six-character strings give the width:
    // 18 for text, 4 for borders, 10 for the bar and 4 more, 36 in all.
    EXPECT_EQ(menu->Height(), 2 * 2 + 11 * 18);
    EXPECT_EQ(menu->Width(), 6 * 3 + 2 * 2 + 10 + 4)
        << "the widest string in the list font, the borders and the bar";
    TextListPanel* list = menu->List();
    EXPECT_EQ(list->LineCount(), 30);
    EXPECT_EQ(list->Lines().front().colour, TheOptionValues().chatColorMenuOption);
    EXPECT_EQ(list->Height(), 11 * 18);
    EXPECT_EQ(list->ScrollPosition(), 0) << "the menu opens at its first row";

    menu->OnScrollBarStep(1, menu->ScrollBar());
    EXPECT_EQ(list->ScrollPosition(), 18);
    EXPECT_GT(menu->ScrollBar()->ThumbTop(), 8) << "the thumb follows the list";

    int32_t x = 2, y = 5;
    list->LocalToScreen(x, y);
    display->pointer = {x, y};
    // The list is scrolled by 18, so y 5 is 23 in its contents, inside the second row, "itemA1".
    list->OnLButtonUp(2, 5);
    EXPECT_EQ(owner->notices, std::vector<std::u16string>{u"itemA1"})
        << "the row under the pointer, scrolled by one";
    // The owner sees the menu as sender and not the list inside it, since the menu passes the
    // notice up in its own name.
    EXPECT_EQ(owner->senders, std::vector<Gump*>{menu});

    // With only 100 of height in the owner the menu shrinks to 90, and the list to 86 between its
    // two borders, no longer a whole number of rows.
    owner->SetBounds(0, 0, 300, 100);
    menu->FitToParent();
    EXPECT_EQ(menu->Height(), 100 - 8 - 2);
    EXPECT_EQ(list->Height(), 100 - 8 - 2 - 4);

    // A right click closes the menu without a choice, and the owner hears of it once through
    // OnPopupClosed.
    menu->OnRButtonUp(3, 3);
    EXPECT_TRUE(menu->IsClosed());
    EXPECT_EQ(owner->popupsClosed, 1);
}

} // namespace
