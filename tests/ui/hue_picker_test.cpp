/*
 * Drives the hue grid control and the hue picker window with synthetic mouse calls and checks the
 * chosen hue, the painted pixels and the answer given. The fixture writes solid-colour art and a
 * hue table whose entries can be told apart, so a pixel shows which entry was drawn. Picker
 * answers leave by one of two ways: bytes queued on the main connection, or the options callback,
 * which appends to the shared list of picked hues. Tests that read the queued bytes must create
 * the main connection first.
 */
#include "net/connection.h"
#include "net/connection_registry.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/control_recorder.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/button.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/hue_control.h"
#include "ui/hue_picker_gump.h"
#include "ui/thumb.h"

#include <algorithm>

namespace {

using uitest::RecordingParent;
using uitest::Solid;

// Colour 16 of entry e is e + 1, so that a swatch tells which entry painted it.
void FillHueTable() {
    for (size_t entry = 0; entry < HueTable().size(); ++entry) {
        // The other colours are 1 rather than 0, so a pixel taken from the wrong column of an
        // entry shows up as 1.
        HueTable()[entry].colours.fill(1);
        HueTable()[entry].colours[16] = static_cast<uint16_t>(entry + 1);
    }
}

// Gives each test a 640 by 480 display, the art the controls draw and an empty record of picked
// hues.
class Hues : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        // The centring checks rest on this size: a 270 by 170 picker lands at (185, 155).
        testkit::SetDisplayGeometry({640, 480});
        AddArt(HuePickerGump::BackgroundArt, 270, 170, Solid(270, 170, 0x0C63));
        AddArt(2117, 10, 14, Solid(10, 14, 0x0421));
        AddArt(2311, 40, 20, Solid(40, 20, 0x0842));
        AddArt(2312, 40, 20, Solid(40, 20, 0x0843));
        AddArt(3604, 16, 16, Solid(16, 16, 0x0C61));
        // Comes after the AddArt calls, so that the written art holds all the pieces registered
        // above.
        WriteArt();
        FillHueTable();
        // The list is static and outlives a single test, so answers from an earlier test have to
        // be dropped here.
        picked.clear();
        // The lambda captures nothing and reaches the list because it is static. It therefore
        // refers to no fixture object that could be gone when it is called.
        TheGameWindowKinds().optionsHuePicked = [](int32_t hue) { picked.push_back(hue); };
    }
    // The bytes queued on the main connection so far.
    static std::vector<uint8_t> Sent() {
        // The connection is dereferenced without a check, so CreateMainConnection has to run
        // first. The result is a copy and does not change when more bytes are queued.
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
    // Takes a point in the gump's own coordinates, finds the child there and sends it a press and
    // a release. The point goes through screen coordinates because the child expects its own local
    // ones. A failed assertion leaves only this helper; the calling test runs on.
    static void Click(Gump* gump, int32_t x, int32_t y) {
        Gump* target = gump->ChildAtPoint(x, y, nullptr);
        ASSERT_NE(target, nullptr);
        int32_t localX = x, localY = y;
        gump->LocalToScreen(localX, localY);
        target->ScreenToLocal(localX, localY);
        target->OnLButtonDown(localX, localY);
        target->OnLButtonUp(localX, localY);
    }
    // Reads layer 0 in the gump's own coordinates; the layer must already have a picture, since
    // the pointer is not checked.
    static uint16_t PixelOf(const Gump* gump, int32_t x, int32_t y) {
        return gump->LayerPicture(0)->PixelAt(x, y);
    }
    static inline std::vector<int32_t> picked;
};

// Kinds 0, 9, 1 and 2 number their cells down the columns: hue = first + row + column * 8, so kind
// 1 at (1, 1) gives 1101 + 1 + 8 = 1110. In kinds 3 and 5 each row has its own start and a column
// adds 5: 801 + 19 * 5 = 896.
TEST_F(Hues, HueControlGridsFollowTheirKind) {
    struct Case {
        int32_t kind, rows, columns;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> cells; // row, column, hue
    };
    // The 8 by 8 grid has 64 cells but stops at hue 1057: cell (7, 7) would come to 1001 + 7 + 56
    // = 1064 and is held at 1057.
    const Case cases[] = {
        {0, 8, 8, {{0, 0, 1001}, {1, 0, 1002}, {0, 1, 1009}, {6, 6, 1055}, {7, 7, 1057}}},
        {9, 8, 8, {{0, 0, 1001}, {7, 6, 1056}, {7, 7, 1057}}},
        {1, 8, 6, {{0, 0, 1101}, {1, 1, 1110}, {7, 5, 1148}}},
        {2, 8, 6, {{7, 4, 1140}}},
        {3,
         50,
         20,
         {{0, 0, 201}, {0, 1, 206}, {1, 0, 401}, {2, 0, 801}, {3, 0, 102}, {4, 0, 202}, {5, 0, 402}}},
        {5, 50, 20, {{2, 19, 896}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // The owner is null here: building the control and asking for its hues needs none.
        HueControl control(0, 0, 160, 160, c.kind, nullptr, 3604, false);
        EXPECT_EQ(control.Rows(), c.rows);
        EXPECT_EQ(control.Columns(), c.columns);
        for (const auto& [row, column, hue] : c.cells) {
            EXPECT_EQ(control.CellHue(row, column), hue) << row << "," << column;
        }
        // Sweeps the whole grid, because the listed cells alone would not show a hue above the
        // limit elsewhere.
        int32_t highest = 0;
        for (int32_t row = 0; row < control.Rows(); ++row) {
            for (int32_t column = 0; column < control.Columns(); ++column) {
                highest = std::max(highest, control.CellHue(row, column));
            }
        }
        EXPECT_LE(highest, c.kind >= 3 && c.kind <= 5 ? 1001 : (c.kind == 1 || c.kind == 2 ? 1148 : 1057));
        EXPECT_EQ(control.ChosenHue(), control.CellHue(0, 0));
    }
}

// The cell size is the control's size divided by 8, rounded down, and half the remainder goes
// before the grid: 100 / 8 = 12 with 4 left over gives left 2, 90 / 8 = 11 with 2 left over gives
// top 1.
TEST_F(Hues, HueControlCellsAreCentredAndAPressChoosesOneAndTellsTheOwner) {
    auto* owner = new RecordingParent(0, 0, 200, 200);
    owner->Link(nullptr);
    auto* control = new HueControl(10, 10, 100, 90, 0, owner, 3604, false);
    control->Link(owner);
    EXPECT_EQ(control->CellWidth(), 12);
    EXPECT_EQ(control->CellHeight(), 11);
    EXPECT_EQ(control->GridLeft(), 2);
    EXPECT_EQ(control->GridTop(), 1);
    EXPECT_EQ(PixelOf(control, 0, 0), 0x0C61) << "the background shows round the grid";
    EXPECT_EQ(PixelOf(control, 3, 2), HueEntryColours(1001)[16]) << "entry 1001 itself, not hue number 1001";
    EXPECT_EQ(PixelOf(control, 2 + 5, 1 + 5), 0x7FFF) << "the marker in the first cell";

    // The point is (42, 32): column (42 - 2) / 12 = 3, row (32 - 1) / 11 = 2, hue 1001 + 2 + 3 * 8
    // = 1027.
    control->OnLButtonDown(2 + 12 * 3 + 4, 1 + 11 * 2 + 9);
    EXPECT_EQ(control->ChosenRow(), 2);
    EXPECT_EQ(control->ChosenColumn(), 3);
    EXPECT_EQ(control->ChosenHue(), 1027);
    EXPECT_EQ(PixelOf(control, 2 + 36 + 5, 1 + 22 + 5), 0x7FFF);
    EXPECT_EQ(PixelOf(control, 2 + 5, 1 + 5), HueEntryColours(1001)[16]) << "the old marker is gone";
    // Hovering chooses as a press does and tells the owner again, hence two "changed" calls at the
    // end.
    control->OnMouseHover(500, -5);
    EXPECT_EQ(control->ChosenRow(), 0);
    EXPECT_EQ(control->ChosenColumn(), 7) << "points outside choose the nearest cell";
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"changed", "changed"}));
}

// The answer repeats the first two constructor arguments, high byte first, in four and two bytes,
// then the hue in two. The third argument does not appear in it.
TEST_F(Hues, AServerRequestAnsweredWithoutAChoiceRepliesWithHueThree) {
    CreateMainConnection();
    auto* picker = new HuePickerGump(0x40001234, 0x0102, 0x0EED);
    picker->Link(nullptr);
    EXPECT_EQ(picker->Left(), (640 - 270) / 2);
    EXPECT_EQ(picker->Top(), (480 - 170) / 2);
    // The hue is cell * 5 + shade + 2, so the starting cell 0 with shade 1 gives 3.
    EXPECT_EQ(picker->ChosenHue(), 3);
    EXPECT_EQ(picker->Shade(), 1);
    picker->OnRButtonUp(5, 5);
    EXPECT_FALSE(picker->IsClosed()) << "a server request is not cancelled by a right click";
    EXPECT_TRUE(Sent().empty());
    // Closing is itself the answer, even when nothing was chosen.
    picker->Close();
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x95, 0x40, 0x00, 0x12, 0x34, 0x01, 0x02, 0x00, 0x03}));
    FlushClosedGumps();
    EXPECT_EQ(Sent().size(), 9u) << "one answer per request";
}

TEST_F(Hues, PressingAndDraggingOverTheSwatchesChoosesTheHueAndTheOkButtonAnswers) {
    CreateMainConnection();
    auto* picker = new HuePickerGump(7, 9, 0);
    picker->Link(nullptr);
    const int32_t row = 1, column = 3;
    // The swatches start at (34, 34), 20 to a row and 8 pixels square. Row 1, column 3 is cell 23,
    // and its hue is 23 * 5 + 1 + 2 = 118.
    picker->OnLButtonDown(34 + column * 8 + 2, 34 + row * 8 + 2);
    EXPECT_EQ(picker->ChosenHue(), (column + row * 20) * 5 + 1 + 2);
    // The marker: a cross in the middle of the chosen cell.
    const int32_t cx = 34 + column * 8, cy = 34 + row * 8;
    for (const auto& [x, y] :
         {std::pair{cx + 3, cy + 4}, {cx + 5, cy + 4}, {cx + 4, cy + 3}, {cx + 4, cy + 5}}) {
        EXPECT_EQ(PixelOf(picker, x, y), 0x7FFF) << x << "," << y;
    }
    // The corner beside the cross still shows the swatch. Hue numbers start at 1 and table entries
    // at 0, hence the - 1.
    EXPECT_EQ(PixelOf(picker, cx + 3, cy + 3), HueEntryColours(picker->ChosenHue() - 1)[16]);
    EXPECT_EQ(PixelOf(picker, 34, 34), HueEntryColours(0 * 5 + 1 + 2 - 1)[16])
        << "cell 0 shows hue shade + 2";

    // The last pixel of the last swatch: cell 199, hue 199 * 5 + 3 = 998.
    picker->OnMouseDrag(34 + 19 * 8 + 7, 34 + 9 * 8 + 7);
    EXPECT_EQ(picker->ChosenHue(), (19 + 9 * 20) * 5 + 3);
    picker->OnMouseDrag(300, 10);
    EXPECT_EQ(picker->ChosenHue(), (19 + 9 * 20) * 5 + 3) << "outside the swatches nothing changes";
    EXPECT_EQ(picker->Left(), (640 - 270) / 2) << "a press on the swatches never drags";
    // The release ends the choosing, so the later drag back over cell 0 must leave 998 in place.
    picker->OnLButtonUp(300, 10);
    picker->OnMouseDrag(34, 34);
    EXPECT_EQ(picker->ChosenHue(), (19 + 9 * 20) * 5 + 3) << "no choosing after the release";

    Click(picker, 208 + 5, 138 + 5);
    EXPECT_TRUE(picker->IsClosed());
    const uint16_t hue = (19 + 9 * 20) * 5 + 3;
    // Hue 998 is 0x03E6, so the answer ends in 0x03, 0xE6.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x95, 0, 0, 0, 7, 0, 9, static_cast<uint8_t>(hue >> 8),
                                            static_cast<uint8_t>(hue & 0xFF)}));
}

TEST_F(Hues, APressOutsideTheSwatchesDragsThePicker) {
    auto* picker = new HuePickerGump(7, 9, 0);
    picker->Link(nullptr);
    const int32_t left = picker->Left(), top = picker->Top();
    // (5, 5) lies outside the swatches, so the press takes hold of the window; a drag to (25, 15)
    // then moves it by the difference, (20, 10).
    picker->OnLButtonDown(5, 5);
    picker->OnMouseDrag(25, 15);
    EXPECT_EQ(picker->Left(), left + 20);
    EXPECT_EQ(picker->Top(), top + 10);
    EXPECT_EQ(picker->ChosenHue(), 3);
}

TEST_F(Hues, TheShadeKeepsTheCellAndMovesTheHueWithinItsFiveNeighbours) {
    auto* picker = new HuePickerGump(100, 100, 120, false, "", 3);
    picker->Link(nullptr);
    // Sends the answer to the options callback instead of the connection, which this test never
    // creates.
    picker->SetAnswersOptions(true);
    EXPECT_EQ(picker->Shade(), 1);
    picker->OnLButtonDown(34 + 2 * 8, 34);
    EXPECT_EQ(picker->ChosenHue(), 2 * 5 + 3);
    Click(picker, 190, 150); // the step-up hot area
    EXPECT_EQ(picker->Shade(), 2);
    EXPECT_EQ(picker->ChosenHue(), 2 * 5 + 4);
    // A shade step repaints the other swatches too: cell 0 now shows hue 0 + 2 + 2 = 4, which is
    // entry 3.
    EXPECT_EQ(PixelOf(picker, 34, 34), HueEntryColours(0 + 2 + 2 - 1)[16]);
    // More clicks than steps left: the shade goes from 2 to 4 and stays there, and the six clicks
    // down below stop at 0 in the same way.
    for (int i = 0; i < 5; ++i) {
        Click(picker, 190, 150);
    }
    EXPECT_EQ(picker->Shade(), 4);
    EXPECT_EQ(picker->ChosenHue(), 2 * 5 + 6);
    for (int i = 0; i < 6; ++i) {
        Click(picker, 30, 150); // step down
    }
    EXPECT_EQ(picker->Shade(), 0);
    EXPECT_EQ(picker->ChosenHue(), 2 * 5 + 2);

    // Dragging the shade thumb along its track.
    Thumb* thumb = picker->ShadeThumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Left(), 38);
    thumb->OnLButtonDown(0, 0);
    // Three quarters of the track falls on shade 3 of 0 to 4, giving hue 2 * 5 + 3 + 2 = 15.
    thumb->OnMouseDrag(thumb->Range() * 3 / 4, 0);
    thumb->OnLButtonUp(thumb->Range() * 3 / 4, 0);
    EXPECT_EQ(picker->Shade(), 3);
    EXPECT_EQ(picker->ChosenHue(), 2 * 5 + 5);
    picker->Close();
    // One entry: the hues passed through on the way were not reported, just the one standing at
    // the close.
    EXPECT_EQ(picked, (std::vector<int32_t>{2 * 5 + 5}));
}

// The options window's picker as the pointer meets it: a press on the shade thumb, even on the last
// column of its art (drawn one pixel right of its place), takes the thumb, which follows the pointer
// along its track and turns the shade; the picker stays where it is.
TEST_F(Hues, APressOnTheShadeThumbTakesItAlongItsTrack) {
    auto* picker = new HuePickerGump(100, 100, HuePickerGump::BackgroundArt, false, "", 3);
    picker->SetAnswersOptions(true);
    picker->Link(nullptr);
    Thumb* thumb = picker->ShadeThumb();
    ASSERT_NE(thumb, nullptr);
    const Rect knob = thumb->ScreenRect();
    const Point grip{knob.right, (knob.top + knob.bottom) / 2};
    // Looks the thumb up from screen coordinates, so the test also covers which gump gets the
    // press.
    Gump* pressed = FindGumpAtPoint(grip.x, grip.y, nullptr, true);
    ASSERT_EQ(pressed, thumb);
    // Takes the point by value and converts it when called, so each call uses the thumb's position
    // at that moment.
    const auto local = [&](Point screen) {
        pressed->ScreenToLocal(screen.x, screen.y);
        return screen;
    };
    const Point down = local(grip);
    pressed->OnLButtonDown(down.x, down.y);
    // A whole track length to the right reaches the end from any starting shade.
    const Point dragged = local({grip.x + thumb->Range(), grip.y});
    pressed->OnMouseDrag(dragged.x, dragged.y);
    pressed->OnLButtonUp(dragged.x, dragged.y);
    EXPECT_EQ(picker->Shade(), HuePickerGump::MaxShade);
    EXPECT_EQ(picker->Left(), 100) << "the picker stays";
    EXPECT_EQ(picker->Top(), 100);
}

TEST_F(Hues, ARightClickCancelsTheOptionsPicker) {
    auto* picker = new HuePickerGump(100, 100, 120, false, "", 3);
    picker->SetAnswersOptions(true);
    picker->Link(nullptr);
    picker->OnRButtonUp(5, 5);
    EXPECT_TRUE(picker->IsClosed());
    // A cancelled options picker still calls back, with -1 in place of a hue.
    EXPECT_EQ(picked, (std::vector<int32_t>{-1}));
    EXPECT_FALSE(HuePickerGump::Cancelled()) << "cleared after the answer";
    // The cancel flag is shared by all pickers; left set, it could turn this one's answer into a
    // cancel. Hue 7 is cell 1 with shade 0, and closing untouched hands back 7.
    auto* next = new HuePickerGump(100, 100, 120, false, "", 7);
    next->SetAnswersOptions(true);
    next->Link(nullptr);
    EXPECT_EQ(next->Shade(), 0);
    next->Close();
    EXPECT_EQ(picked, (std::vector<int32_t>{-1, 7}));
}

} // namespace
