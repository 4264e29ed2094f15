/*
 * Drives edit lists, byte and Unicode, through the calls a player's mouse and keys would cause,
 * and checks the rows, focus, hues and scrolling that result. Each test writes its own small art
 * set, opens a list inside a recording parent window, adds rows, then sends presses or keys either
 * to a row or to the list. Rows report back to the list, which adds or removes rows, and the
 * parent logs the change notice it gets. Keyboard focus is shared state outside the list, so
 * several tests set it first and read it afterwards to see where typing would go.
 */
#include "resources/ascii_font.h"
#include "resources/unicode_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/control_recorder.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/button.h"
#include "ui/edit_list_gump.h"
#include "ui/key_codes.h"
#include "ui/targeting.h"

#include <string_view>

namespace {

using uitest::RecordingParent;
using uitest::Solid;

constexpr int32_t ListArt = 600;

class EditLists : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        // Three neighbouring art ids get different flat colours, so one pixel tells which was
        // painted. The middle one is the list's background; the byte list marks its row area from
        // the id after it, the Unicode list from the id before it.
        AddArt(ListArt - 1, 200, 300, Solid(200, 300, 0x0101));
        AddArt(ListArt, 200, 130, Solid(200, 130, 0x0202));
        AddArt(ListArt + 1, 200, 300, Solid(200, 300, 0x0303));
        AddArt(EditListGump::PitchArt, 136, 16, Solid(136, 16, 0x0404));
        AddArt(EditListGump::UpArt, 12, 12, Solid(12, 12, 0x0505));
        AddArt(EditListGump::DownArt, 12, 12, Solid(12, 12, 0x0606));
        WriteArt();
        AsciiFont::LoadAll();
        LoadUnicodeFonts();
        window = new RecordingParent(0, 0, 400, 400);
        window->Link(nullptr);
    }
    void TearDown() override {
        AsciiFont::FreeAll();
        ResetUnicodeFonts();
        ArtFixture::TearDown();
    }
    // The new-row flag is set and the list linked before any row is added, so each row arrives in
    // a list whose mode and parent are already settled.
    EditListGump* OpenList(const std::vector<std::string>& texts, bool newRow, int32_t maxRows = 20) {
        auto* list = new EditListGump(10, 10, ListArt, maxRows);
        list->SetNewRowFlag(newRow);
        list->Link(window);
        for (const std::string& text : texts) {
            list->AddRow(text, 0);
        }
        return list;
    }
    // Copies the row texts in order, so a whole list can be compared at once after rows were added
    // or removed.
    static std::vector<std::string> Texts(const EditListGump& list) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < list.RowCount(); ++i) {
            texts.push_back(list.RowAt(i)->GetText());
        }
        return texts;
    }
    RecordingParent* window = nullptr;
};

TEST_F(EditLists, RowsTakeTheirPlacesDownTheList) {
    // Eight texts go into a list limited to seven rows, so the last one must be refused.
    EditListGump* list = OpenList({"a", "b", "c", "d", "e", "f", "g", "h"}, false, 7);
    EXPECT_EQ(list->RowCount(), 7) << "the most rows";
    std::vector<int32_t> places;
    std::vector<bool> shown;
    for (int32_t i = 0; i < list->RowCount(); ++i) {
        places.push_back(list->RowAt(i)->Top());
        shown.push_back(list->RowAt(i)->IsVisible());
    }
    // The steps between rows are uneven: 17, 18, 17, 18, 15 and 17 pixels. A single row pitch
    // would not reproduce these places.
    EXPECT_EQ(places, (std::vector<int32_t>{3, 20, 38, 55, 73, 88, 105}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true, true}));
    EXPECT_EQ(list->RowAt(0)->Width(), 136);
    EXPECT_EQ(list->RowAt(0)->Left(), 10);
    // With seven rows the marked area ends at 7 * 17 + 8 = 127. Row 127 of the picture has the
    // marking colour, and row 128 is background again.
    const Image16& picture = *list->LayerPicture(0);
    EXPECT_EQ(picture.PixelAt(5, 7 * 17 + 8), 0x0303) << "the row area is marked";
    EXPECT_EQ(picture.PixelAt(5, 7 * 17 + 9), 0x0202);
}

TEST_F(EditLists, FillingTheTrailingRowAddsAnotherAndEmptyingAMiddleRowRemovesIt) {
    EditListGump* list = OpenList({"alpha", "beta", "gamma", ""}, false);
    InputControl* trailing = list->RowAt(3);
    SetKeyboardFocus(trailing);
    trailing->OnKey('x');
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"alpha", "beta", "gamma", "x", ""}));
    EXPECT_EQ(window->calls, (std::vector<std::string>{"changed"}));

    InputControl* beta = list->RowAt(1);
    // The top is read before the removal, because afterwards the same row sits at index 1.
    const int32_t gammaTop = list->RowAt(2)->Top();
    SetKeyboardFocus(beta);
    beta->OnKey(KeyEnd);
    // "beta" has four letters, so it is the fourth backspace that empties the row and makes the
    // list drop it. The pointer is not used after this loop.
    for (int i = 0; i < 4; ++i) {
        beta->OnKey(KeyBackspace);
    }
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"alpha", "gamma", "x", ""}));
    EXPECT_EQ(KeyboardFocusGump(), list->RowAt(0)) << "the row above takes the focus";
    EXPECT_EQ(list->RowAt(0)->Caret(), 5) << "with the caret at its end";
    EXPECT_EQ(list->RowAt(1)->Top(), gammaTop - 17);
    EXPECT_EQ(window->calls.back(), "changed");
}

TEST_F(EditLists, NewRowListsGrowANewRowAndDeleteOnlyRealRows) {
    EditListGump* list = OpenList({"Ann", "Bob", "(new)"}, true);
    list->RowAt(0)->OnLButtonDown(2, 2);
    list->RowAt(0)->OnLButtonUp(2, 2);
    EXPECT_EQ(KeyboardFocusGump(), list) << "rows of such a list are not typed into";
    InputControl* fresh = list->RowAt(2);
    // The text is set directly instead of being typed, so the test itself tells the list about the
    // change. Filling the last row makes the list append another "(new)" row.
    fresh->SetText("Cid");
    list->OnChildChanged(fresh);
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Ann", "Bob", "Cid", "(new)"}));

    list->OnChildClicked(list->RowAt(3));
    EXPECT_EQ(list->RowAt(3)->Hue(), EditListGump::ActiveRowHue);
    EXPECT_EQ(KeyboardFocusGump(), list);
    list->OnKey(KeyDelete);
    EXPECT_EQ(list->RowCount(), 4) << "the (new) row stays";

    list->OnChildClicked(list->RowAt(1));
    EXPECT_EQ(list->RowAt(3)->Hue(), EditListGump::RowHue) << "the previous row's hue is back";
    list->OnKey(KeyDelete);
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"Ann", "Cid", "(new)"}));

    list->OnChildClicked(list->RowAt(0));
    ClearKeyboardFocus();
    EXPECT_EQ(list->RowAt(0)->Hue(), EditListGump::RowHue) << "losing the focus ends the edit";
    EXPECT_EQ(list->ActiveRow(), nullptr);
}

// Rows that are not typed into take a player's name by targeting: a double click asks for a player.
TEST_F(EditLists, ADoubleClickOnARowOfANewRowListAsksForAPlayer) {
    // Static storage lets the callback below count without capturing anything. The value outlives
    // the test body, so it is set to zero again on entry.
    static int32_t targetings = 0;
    targetings = 0;
    TheTargeting().beginTargeting = [](int32_t, void (*)(bool, uint32_t)) { ++targetings; };
    for (const bool newRow : {true, false}) {
        SCOPED_TRACE(newRow ? "a list of picked players" : "a typed list");
        EditListGump* list = OpenList({"Ann", newRow ? "(new)" : ""}, newRow);
        InputControl* last = list->RowAt(1);
        for (int i = 0; i < 2; ++i) {
            last->OnLButtonDown(2, 2);
            last->OnLButtonUp(2, 2);
        }
        EXPECT_EQ(targetings, newRow ? 1 : 0);
        list->Close();
        // Each pass starts from zero; otherwise the one request of the picked-player pass would be
        // counted against the typed list, which must make none.
        targetings = 0;
    }
}

TEST_F(EditLists, ArrowsShowWhileTheListCanScrollThatWay) {
    EditListGump* list = OpenList({"a"}, false);
    EXPECT_FALSE(list->UpArrow()->IsVisible());
    EXPECT_FALSE(list->DownArrow()->IsVisible());
    list->AddRow("b", 0);
    list->AddRow("c", 0);
    // Three rows would fit into view together, yet the list may still scroll: it stops only when
    // the last row is the first one shown, index 2 here.
    EXPECT_TRUE(list->DownArrow()->IsVisible());
    list->DownArrow()->OnLButtonDown(1, 1);
    list->DownArrow()->OnLButtonUp(1, 1);
    EXPECT_EQ(list->FirstShownIndex(), 1);
    EXPECT_TRUE(list->UpArrow()->IsVisible());
    EXPECT_FALSE(list->RowAt(0)->IsVisible()) << "scrolled above the list";
    EXPECT_EQ(list->RowAt(1)->Top(), 3);
    list->ScrollDown();
    EXPECT_EQ(list->FirstShownIndex(), 2);
    EXPECT_FALSE(list->DownArrow()->IsVisible());
    // One step beyond the end changes nothing. The three steps up below likewise overshoot by one,
    // from 2 to 0, and must stop at 0.
    list->ScrollDown();
    EXPECT_EQ(list->FirstShownIndex(), 2);
    list->ScrollUp();
    list->ScrollUp();
    list->ScrollUp();
    EXPECT_EQ(list->FirstShownIndex(), 0);
    EXPECT_FALSE(list->UpArrow()->IsVisible());
}

TEST_F(EditLists, TabMovesTheFocusDownTheRows) {
    EditListGump* list = OpenList({"a", "b", ""}, false);
    SetKeyboardFocus(list->RowAt(0));
    list->RowAt(0)->OnKey(KeyTab);
    EXPECT_EQ(KeyboardFocusGump(), list->RowAt(1));
    list->RowAt(1)->OnKey(KeyTab);
    // Row 2 is the last row, so this Tab has nowhere to go and the focus stays where the Tab
    // before it put it.
    list->RowAt(2)->OnKey(KeyTab);
    EXPECT_EQ(KeyboardFocusGump(), list->RowAt(2)) << "nothing after the last row";
}

// A word list is typed a word a line: Enter after a word moves the typing to the next row.
TEST_F(EditLists, EnterAfterAWordMovesTheTypingToTheNextRow) {
    auto* list = new UnicodeEditListGump(10, 10, ListArt, 10, 29);
    list->Link(window);
    list->AddLine(u"", 0);
    SetKeyboardFocus(list->RowAt(0));
    // Looks up the focused row again for every letter, so typing follows the focus when Enter
    // moves it. Holding a row pointer would put both words into one row.
    const auto type = [](std::u16string_view word) {
        for (const char16_t unit : word) {
            KeyboardFocusGump()->OnKey(unit);
        }
    };
    type(u"darn");
    KeyboardFocusGump()->OnKey(KeyEnter);
    type(u"heck");
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->RowAt(0)->GetText(), u"darn");
    EXPECT_EQ(list->RowAt(1)->GetText(), u"heck");
    EXPECT_EQ(list->RowAt(2)->GetText(), u"") << "and a new empty row waits below";
    EXPECT_EQ(KeyboardFocusGump(), list->RowAt(1));
}

TEST_F(EditLists, UnicodeListsWidenBytesAsLatinOne) {
    auto* list = new UnicodeEditListGump(10, 10, ListArt, 10, 40);
    list->Link(window);
    list->AddAsciiLine("caf\xE9", 0);
    list->AddLine(u"\u4E2D", 1);
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->RowAt(0)->GetText(), u"caf\u00E9");
    EXPECT_EQ(list->RowAt(0)->Top(), 7);
    // Rows of this list are 29 pixels apart: 7 + 29 = 36.
    EXPECT_EQ(list->RowAt(1)->Top(), 36);
    EXPECT_EQ(list->RowAt(1)->NumericValue(), 1);
    EXPECT_EQ(list->LayerPicture(0)->PixelAt(5, 2 * 29 + 12), 0x0101) << "marked with the art before";
    list->ScrollDown();
    // Scrolling made row 1 the first shown. Relayout then takes out the row it is handed, one row
    // is left, and index 1 would point past it, so the index must fall back to 0.
    list->Relayout(list->RowAt(0));
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_EQ(list->FirstShownIndex(), 0) << "never past the last row";
}

} // namespace
