/*
 * Drives drop-down lists through pointer, button and idle calls and checks their size, selection,
 * scrolling and what reaches the entry field that owns them. A list hands a chosen item to its
 * owner entry, which takes the text and value, and the window around the entry records "changed".
 * Lists sit at (50, 40) and mouse calls use list coordinates, while the idle scrolling reads the
 * display's pointer in screen coordinates. Rows are 14 pixels high and, in the framed list, begin
 * below the top piece.
 */
#include "resources/ascii_font.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/control_recorder.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"

#include <functional>

namespace {

using uitest::RecordingParent;
using uitest::Solid;

// First of nine consecutive art numbers that make up the list's frame.
constexpr int32_t FrameArt = 700;
// Differ from each other and from the row height, so a mix-up of the pieces changes the expected
// sizes.
constexpr int32_t TopHeight = 10, BottomHeight = 8;

// Sets up a recording window with one entry field in it; the lists a test opens all answer to that
// field.
class ListBoxes : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        testkit::WriteDemoArtAndText(Install().string());
        AddArt(FrameArt, 100, TopHeight, Solid(100, TopHeight, 0x0101));
        // Each piece gets its own colour, and none is 0, so a zero pixel means that no frame was
        // drawn there.
        for (int32_t k = 1; k <= 3; ++k) {
            AddArt(FrameArt + k, 100, 5, Solid(100, 5, static_cast<uint16_t>(0x0101 + k)));
        }
        AddArt(FrameArt + 4, 100, BottomHeight, Solid(100, BottomHeight, 0x0105));
        for (int32_t k = 5; k < 9; ++k) {
            AddArt(FrameArt + k, 4, 4, Solid(4, 4, 0x0106));
        }
        AddArt(ListBoxControl::HighlightArt, 4, 14, Solid(4, 14, 1));
        AddArt(ListBoxControl::HighlightArt + 1, 4, 14, Solid(4, 14, 1));
        WriteArt();
        // Runs after the demo files are written to the install directory, and TearDown frees the
        // fonts before the base fixture cleans up.
        AsciiFont::LoadAll();
        window = new RecordingParent(0, 0, 300, 300);
        window->Link(nullptr);
        owner = new InputControl(10, 10, 100, 20, EntryMode::DropDown, 40, 1, 902, true, true, false);
        // The field is linked under the window, which is how a change in it shows up in the
        // window's calls.
        owner->Link(window);
    }
    void TearDown() override {
        AsciiFont::FreeAll();
        ArtFixture::TearDown();
    }
    // Opens a list whose item i has the value 100 + i and the text "item i". With maxRows 0 the
    // list grows with its items; otherwise it shows at most that many rows and scrolls. Lists
    // start hidden, so it is made visible and drawn here.
    ListBoxControl* OpenList(int32_t items, int32_t maxRows = 0) {
        auto* list = new ListBoxControl(50, 40, FrameArt, 1, 902, maxRows);
        for (int32_t i = 0; i < items; ++i) {
            list->AddItem(100 + i, ("item " + std::to_string(i)).c_str());
        }
        list->SetOwnerEntry(owner);
        list->SetVisible(true);
        list->Redraw(-1);
        list->Link(nullptr);
        return list;
    }
    RecordingParent* window = nullptr;
    InputControl* owner = nullptr;
};

TEST_F(ListBoxes, ItemsGrowTheListUpToTheLimits) {
    ListBoxControl* list = OpenList(0);
    EXPECT_FALSE(ListBoxControl(0, 0, FrameArt, 1, 902, 0).IsVisible()) << "lists start hidden";
    EXPECT_EQ(list->Width(), 100);
    EXPECT_EQ(list->Height(), TopHeight + BottomHeight);
    // The height ends at 10 + 8 + 150 * 14 = 2118, so the 480 pixels of the display do not limit
    // it.
    for (int32_t i = 0; i < 151; ++i) {
        list->AddItem(i, "x");
    }
    EXPECT_EQ(list->ItemCount(), 150) << "the 151st is ignored";
    EXPECT_EQ(list->Height(), TopHeight + BottomHeight + 150 * 14);

    // Eight items but five rows: 18 + 5 * 14 = 88.
    ListBoxControl* scrolling = OpenList(8, 5);
    EXPECT_EQ(scrolling->Height(), TopHeight + BottomHeight + 5 * 14) << "a scrolling list stops at its rows";

    const std::string longName(60, 'w');
    ListBoxControl* wide = OpenList(1);
    wide->AddItem(1, longName.c_str());
    EXPECT_EQ(wide->ItemAt(1).name.size(), 40u) << "names are cut to 40 characters";
    // The 40 characters left of the name take 6 pixels each, so the list is 240 + 12 = 252 wide.
    // It grew by 152 and moves left by half of that, to 50 - 76 = -26; the display's edge does not
    // stop it.
    const int32_t nameWidth = 40 * 6;
    EXPECT_EQ(wide->Width(), nameWidth + 12);
    EXPECT_EQ(wide->Left(), 50 - (nameWidth + 12 - 100) / 2);
}

TEST_F(ListBoxes, TrackingSelectsTheRowUnderThePointerAndNothingElsewhere) {
    ListBoxControl* list = OpenList(3);
    struct Case {
        int32_t x, y, selected;
    };
    // The row is (y - 10) / 14, so y 24 gives 1 and y 51 gives 2. The misses come after hits,
    // which shows that leaving the rows clears the selection.
    for (const Case& c :
         {Case{5, TopHeight, 0}, Case{5, TopHeight + 14, 1}, Case{5, TopHeight + 3 * 14 - 1, 2},
          Case{5, TopHeight - 1, -1}, Case{101, TopHeight, -1}, Case{5, list->Height() - BottomHeight - 1, 2},
          // The bottom piece's first row would name the item past the last one.
          Case{5, list->Height() - BottomHeight, -1}}) {
        list->OnMouseDrag(c.x, c.y);
        EXPECT_EQ(list->Selected(), c.selected) << c.x << "," << c.y;
    }
}

TEST_F(ListBoxes, AReleaseOverAnItemHandsItToTheEntryAndOutsideChangesNothing) {
    ListBoxControl* list = OpenList(3);
    // Reaching an entry first matters: a release outside then ends the drag and closes the list,
    // whereas without it the list would stay open.
    list->OnMouseDrag(5, TopHeight + 14 + 3);
    list->OnMouseDrag(5, 500);
    list->OnLButtonUp(5, 500);
    EXPECT_TRUE(list->IsClosed());
    EXPECT_EQ(owner->GetText(), "");
    EXPECT_TRUE(window->calls.empty());

    ListBoxControl* second = OpenList(3);
    second->OnMouseDrag(5, TopHeight + 14 + 3);
    // Item 1 carries the value 101; text and value both go to the field, yet the window hears of
    // one change.
    second->OnLButtonUp(5, TopHeight + 14 + 3);
    EXPECT_TRUE(second->IsClosed());
    EXPECT_EQ(owner->GetText(), "item 1");
    EXPECT_EQ(owner->NumericValue(), 101);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"changed"}));
}

// The press that opens a list starts on its entry field, above the list. Released there without
// ever reaching an entry it was a click: the list stays open, follows the pointer and a click on an
// entry picks it; a press away from it or the right button puts it away.
TEST_F(ListBoxes, AClickOpensTheListForASecondClickToChoose) {
    // The list's top is at 40, so y -15 is screen y 25, inside the field, which spans 10 to 30.
    const int32_t onField = -15, secondRow = TopHeight + 14 + 3;
    ListBoxControl* list = OpenList(3);
    list->OnMouseDrag(5, onField);
    list->OnLButtonUp(5, onField);
    ASSERT_FALSE(list->IsClosed()) << "the opening click keeps it open";
    list->OnMouseDrag(5, secondRow);
    EXPECT_EQ(list->Selected(), 1) << "the entry under the pointer shows";
    list->OnMouseDrag(5, TopHeight + 2 * 14 + 3);
    // The press on an entry does not choose yet; the release does.
    list->OnLButtonDown(5, TopHeight + 2 * 14 + 3);
    EXPECT_FALSE(list->IsClosed());
    list->OnLButtonUp(5, TopHeight + 2 * 14 + 3);
    EXPECT_TRUE(list->IsClosed());
    EXPECT_EQ(owner->GetText(), "item 2");
    EXPECT_EQ(window->calls, (std::vector<std::string>{"changed"}));

    // Cleared so that the checks below see just the calls made while putting lists away.
    window->calls.clear();
    const struct {
        const char* what;
        std::function<void(ListBoxControl&)> putAway;
    } away[] = {
        {"a press outside", [](ListBoxControl& open) { open.OnLButtonDown(5, 500); }},
        {"a press on the field again", [&](ListBoxControl& open) { open.OnLButtonDown(5, onField); }},
        {"the right button", [](ListBoxControl& open) { open.OnRButtonUp(5, 500); }},
    };
    for (const auto& c : away) {
        SCOPED_TRACE(c.what);
        ListBoxControl* open = OpenList(3);
        // The release on the field leaves the list open as after a click. The move to the second
        // row then gives it a selection, so the test shows that putting it away does not pick the
        // highlighted item.
        open->OnLButtonUp(5, onField);
        open->OnMouseDrag(5, secondRow);
        c.putAway(*open);
        EXPECT_TRUE(open->IsClosed());
        EXPECT_EQ(owner->GetText(), "item 2") << "nothing chosen";
        EXPECT_TRUE(window->calls.empty());
    }
}

TEST_F(ListBoxes, AScrollingListFollowsThePointerPastItsEnds) {
    ListBoxControl* list = OpenList(8, 3);
    // The list is 18 + 3 * 14 = 60 high, so the pointer is at y 105, five pixels below its end.
    display->pointer = {60, 40 + list->Height() + 5};
    // Ten idle calls are more than enough: with 8 items and 3 rows the first shown stops at 8 - 3
    // = 5.
    for (int i = 0; i < 10; ++i) {
        list->OnIdle();
    }
    EXPECT_EQ(list->FirstShown(), 5) << "down to the last rows";
    // The third visible row, with five rows scrolled away, is item 5 + 2 = 7.
    list->OnMouseDrag(5, TopHeight + 2 * 14);
    EXPECT_EQ(list->Selected(), 7);
    display->pointer = {60, 10};
    for (int i = 0; i < 10; ++i) {
        list->OnIdle();
    }
    EXPECT_EQ(list->FirstShown(), 0);
    // Screen y 50 is list y 10, inside the list, so idling there does not scroll.
    display->pointer = {60, 50};
    list->OnIdle();
    EXPECT_EQ(list->FirstShown(), 0);
}

// A list widened for a long name moved left by half the growth; its frame is drawn centred, so that
// it stays under the entry that opened it, with no column of it cut off.
TEST_F(ListBoxes, AWidenedListKeepsItsFrameCentred) {
    ListBoxControl* wide = OpenList(1);
    // 30 characters make the list 30 * 6 + 12 = 192 wide, a growth of 92. It moves left to 4 and
    // the frame starts at column 46, which is screen x 50 again.
    wide->AddItem(1, std::string(30, 'w').c_str());
    wide->Redraw(-1);
    const int32_t growth = wide->Width() - 100;
    ASSERT_GT(growth, 0);
    const Image16* picture = wide->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    // Rounds up where the list's own shift rounds down; the two differ just for an odd growth.
    const int32_t frameLeft = (growth + 1) / 2;
    // One line in each part of the frame: the top piece, the middle and the bottom piece.
    for (const int32_t y : {0, TopHeight, wide->Height() - 1}) {
        EXPECT_EQ(picture->PixelAt(frameLeft - 1, y), 0) << "left of the frame at y " << y;
        EXPECT_NE(picture->PixelAt(frameLeft, y), 0) << "the frame's first column at y " << y;
        EXPECT_NE(picture->PixelAt(frameLeft + 99, y), 0) << "the frame's last column at y " << y;
        EXPECT_EQ(picture->PixelAt(frameLeft + 100, y), 0) << "right of the frame at y " << y;
    }
}

// Left open by a click, a list scrolls for a pointer right above or below it; a pointer resting
// elsewhere leaves it alone unless the button is held, as when the list is dragged through.
TEST_F(ListBoxes, AnOpenListScrollsOnlyForAPointerAboveOrBelowIt) {
    // The list covers x 50 to 149, so 60 is straight below it and 300 is off to the side.
    const struct {
        const char* what;
        int32_t pointerX;
        bool buttonHeld;
        int32_t firstShown;
    } cases[] = {
        {"below the list", 60, false, 5},
        {"below and to the side", 300, false, 0},
        {"below and to the side, the button held", 300, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListBoxControl* list = OpenList(8, 3);
        display->pointer = {c.pointerX, 40 + list->Height() + 5};
        // Idle scrolling takes the button from the display's key state, so it is set there without
        // sending the list a press.
        display->SetKeyDown(platform::vk::LeftButton, c.buttonHeld);
        for (int i = 0; i < 10; ++i) {
            list->OnIdle();
        }
        EXPECT_EQ(list->FirstShown(), c.firstShown);
        // Closed so that the next case starts with its own list alone.
        list->Close();
    }
    display->SetKeyDown(platform::vk::LeftButton, false);
}

TEST_F(ListBoxes, ASizedListChoosesOnTheFirstPressAndOnlyANewValue) {
    // The field already holds item 1's value but another text, so the text would give away a
    // choice that was wrongly passed on.
    owner->SetNumericValue(101);
    owner->SetText("kept");
    auto* list = new SizedListBoxControl(50, 40, 9200, 80, 3 * 14, owner, 1, 902, 0);
    for (int32_t i = 0; i < 3; ++i) {
        list->AddItem(100 + i, ("item " + std::to_string(i)).c_str());
    }
    list->SetVisible(true);
    list->Redraw(-1);
    list->Link(nullptr);
    // This list has no top piece: rows start at y 0, so y 16 is row 1, value 101. The press alone
    // closes it, with no release needed.
    list->OnLButtonDown(5, 14 + 2);
    EXPECT_TRUE(list->IsClosed());
    EXPECT_EQ(owner->GetText(), "kept") << "the same value changes nothing";
    EXPECT_TRUE(window->calls.empty());

    auto* again = new SizedListBoxControl(50, 40, 9200, 80, 3 * 14, owner, 1, 902, 0);
    for (int32_t i = 0; i < 3; ++i) {
        again->AddItem(100 + i, ("item " + std::to_string(i)).c_str());
    }
    // Not made visible or drawn this time; the press is handled all the same. Row 2 has the value
    // 102, which differs from the field's 101, so text, value and "changed" all go through.
    again->Link(nullptr);
    again->OnLButtonDown(5, 2 * 14 + 2);
    EXPECT_EQ(owner->GetText(), "item 2");
    EXPECT_EQ(owner->NumericValue(), 102);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"changed"}));
}

} // namespace
