/*
 * Builds interface controls by hand in one framed window and a few free-standing ones, runs the
 * headless driver for three steps, and compares single pixels of the last frame with what the
 * controls drew for themselves. The fixture writes a demo installation first and then loads
 * tables, hues, skill names and fonts from it, because the controls draw from those shared
 * resources. Teardown closes whatever is still on the gump list. When QX_TEST_PICTURES names a
 * folder, the frame is also written there as a PNG.
 */
#include "display/screen_buffer.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "resources/skill_names.h"
#include "resources/unicode_font.h"
#include "testkit/demo_installation.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "ui/button.h"
#include "ui/dumb_gump.h"
#include "ui/edit_list_gump.h"
#include "ui/gump.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/hue_control.h"
#include "ui/hue_picker_gump.h"
#include "ui/icon_gump.h"
#include "ui/input_control.h"
#include "ui/list_box_control.h"
#include "ui/scroll_bar.h"
#include "ui/thumb.h"
#include "ui/toggle_control.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t FrameArt = 9200;
constexpr int32_t ButtonUpArt = 2311, ButtonDownArt = 2312;
constexpr int32_t CheckBoxArt = 210, CheckedBoxArt = 211, RadioArt = 208, CheckedRadioArt = 209;
constexpr int32_t ThumbArt = 254, TextFieldArt = 2443;
constexpr int32_t TextHue = 902;
constexpr int32_t TrackArt = 256, StoneArt = 3604;
constexpr int32_t ListFrameArt = 9350, EditListArt = 9380;

// A framed window holding one of each control.
class ControlsWindow : public Gump {
  public:
    ControlsWindow() : Gump(20, 20, nullptr, 1, 340, 300) {
        SetRowStride(Width());
        // Without a layer picture the window stays undrawn. The frame goes down before the track,
        // since it would otherwise cover it.
        if (Image16* picture = CreateLayerPicture(0)) {
            DrawFrameOverSurface(FrameArt, *picture, false);
            // The track the slider's thumb runs along.
            TileArtInRect(20, 72, 160, 10, TrackArt, *picture, false);
        }
    }
};

// The demo's stone under every window, as the world view would leave it.
void PaintStoneBackground() {
    ScreenBufferState& buffer = ScreenBuffer();
    Image16 stone(static_cast<uint16_t>(buffer.width), static_cast<uint16_t>(buffer.height));
    TileArtOverSurface(StoneArt, stone);
    for (int32_t y = 0; y < buffer.height; ++y) {
        for (int32_t x = 0; x < buffer.width; ++x) {
            // The visible picture starts at PresentStartOffset() and wraps round the end of the
            // buffer, hence the modulo. In a buffer 640 wide, point (5, 2) lies 2 * 640 + 5 = 1285
            // pixels past that start. Widening y first keeps the sum in 64 bits.
            const int64_t index =
                (PresentStartOffset() + int64_t{y} * buffer.width + x) % buffer.PixelCount();
            // Halves each five-bit channel to darken the stone. The shift drops each channel's
            // lowest bit into the top bit of the channel below, and the mask clears those strays:
            // 0x7FFF becomes 0x3FFF, then 0x3DEF, so 31 turns into 15 in all three channels.
            buffer.pixels[static_cast<size_t>(index)] =
                static_cast<uint16_t>((stone.PixelAt(x, y) >> 1) & 0x3DEF);
        }
    }
}

class ControlsPicture : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // The files must be on disk before the table is opened and the loaders run. A failed
        // assertion leaves SetUp here, and the test body is then skipped.
        ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
        OpenTableAsWritten();
        LoadHues();
        LoadSkillNames();
        AsciiFont::LoadAll();
        LoadUnicodeFonts();
        InitGumps();
    }
    void TearDown() override {
        // The front is read afresh on each turn, so no link of a closed gump is followed. The loop
        // ends only because Close takes the gump off the list.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        InstallFixture::TearDown();
    }
    static uint16_t FramePixel(testkit::HeadlessDriver& driver, int32_t x, int32_t y) {
        const platform::HeadlessDisplay& display = driver.Display();
        // The frame is stored row by row. The index is not checked, so the point must lie inside
        // the frame.
        return display.lastFrame[static_cast<size_t>(y) * display.lastFrameSize.width + x];
    }
};

TEST_F(ControlsPicture, EveryControlShowsInAWindowOverTheDemoBackground) {
    testkit::HeadlessDriver driver;
    driver.OpenMainWindow();
    // Keeps the pointer in the bottom right corner, away from the fixed points sampled below.
    driver.Display().pointer = {630, 470};
    PaintStoneBackground();

    auto* window = new ControlsWindow();
    window->Link(nullptr);
    auto* push = new TextButton(20, 20, ButtonType::Push, 0, nullptr, ButtonUpArt, ButtonDownArt, 0);
    push->SetLabel(u"OK");
    push->Link(window);
    auto* pressed = new Button(70, 20, ButtonType::Toggle, 1, nullptr, ButtonUpArt, ButtonDownArt, 0);
    pressed->Link(window);
    auto* check = new ToggleControl(130, 20, CheckBoxArt, CheckedBoxArt, 1, TextHue, "Check me", true, 0, 0);
    check->Link(window);
    auto* radio = new ToggleControl(130, 42, RadioArt, CheckedRadioArt, 1, TextHue, "Radio", false, 0, 0);
    radio->Link(window);
    // The thumb, like the scroll bar further down, gets its parent through the constructor and has
    // no Link call here.
    auto* thumb = new Thumb(20, 70, false, 180, window, ThumbArt);
    thumb->SetPosition(2, 5);
    auto* text = new InputControl(20, 95, TextFieldArt, 0, EntryMode::Text, 40, 1, TextHue, true, false, 0);
    text->SetText("Typed text");
    text->Link(window);
    auto* secret =
        new InputControl(20, 120, TextFieldArt, 0, EntryMode::Text, 40, 1, TextHue, true, false, 0);
    secret->SetPassword(true);
    secret->SetText("hidden");
    secret->Link(window);
    auto* number =
        new InputControl(20, 145, TextFieldArt, 0, EntryMode::Number, 999, 1, TextHue, true, false, 0);
    number->SetNumericValue(250);
    number->Link(window);
    auto* masked =
        new MaskedInputControl(20, 170, 160, 22, EntryMode::Text, 40, 1, TextHue, true, false, false);
    masked->SetText("Framed");
    masked->Link(window);
    auto* wide =
        new UnicodeInputControl(20, 197, TextFieldArt, 0, EntryMode::Text, 40, 1, 0x0481, true, false, 0);
    wide->SetText(u"D\u00E9j\u00E0 vu");
    wide->Link(window);
    auto* grid = new HueControl(200, 70, 120, 120, 0, window, 3604, false);
    grid->Link(window);
    auto* picture = new DumbGump(20, 225, 64, 64, 0, nullptr, 3604);
    picture->Link(window);
    // The handler is called directly with a point relative to the entry, so the display's pointer
    // stays in its corner.
    text->OnLButtonDown(30, 5);
    text->Redraw();

    auto* bar = new ScrollBar(window);
    bar->SetRect(316, 20, 260);
    bar->SetPosition(1, 3);

    auto* choices = new ListBoxControl(200, 200, ListFrameArt, 1, TextHue, 0);
    for (const char* name : {"North", "South", "East", "West"}) {
        choices->AddItem(0, name);
    }
    choices->SetOwnerEntry(text);
    choices->OnMouseDrag(10, 6 + 14 + 3);
    choices->SetVisible(true);
    choices->Redraw(-1);
    choices->Link(window);

    auto* rows = new EditListGump(375, 20, EditListArt, 10);
    rows->Link(nullptr);
    for (const char* row : {"first row", "second row", ""}) {
        rows->AddRow(row, 0);
    }
    auto* icon = new SkillIconGump(375, 180, 3);
    icon->Link(nullptr);

    auto* picker = new HuePickerGump(0x1234, 0, 0);
    picker->MoveTo(370, 250, false);
    picker->Link(nullptr);

    ASSERT_TRUE(driver.RunSteps(3));
    // FramePixel indexes the frame by its width, so another size must stop the test before any
    // pixel is read.
    ASSERT_EQ(driver.Display().lastFrameSize, (platform::Size{640, 480}));

    // Each control's own picture, or its art, lies on the frame where the control is.
    const auto expectPicture = [&](const Gump* control, int32_t x, int32_t y, const char* what) {
        const Rect screen = control->ScreenRect();
        const uint16_t pixel = control->LayerPicture(0)->PixelAt(x, y);
        // A zero pixel counts as not drawn, and comparing it would prove nothing about the
        // control. The assertion leaves only this lambda, so the remaining controls are still
        // checked.
        ASSERT_NE(pixel, 0) << what;
        EXPECT_EQ(FramePixel(driver, screen.left + x, screen.top + y), pixel) << what;
    };
    expectPicture(check, 3, 3, "check box");
    expectPicture(radio, 7, 7, "radio");
    expectPicture(text, 4, 4, "text entry");
    expectPicture(masked, 1, 1, "masked entry");
    expectPicture(wide, 4, 4, "wide entry");
    expectPicture(grid, 60, 60, "hue grid");
    expectPicture(picture, 10, 10, "picture");
    expectPicture(push, 20, 10, "text button");
    expectPicture(picker, 100, 60, "hue picker");
    expectPicture(bar, 5, 200, "scroll bar");
    expectPicture(choices, 8, 30, "list box");
    expectPicture(rows, 3, 3, "edit list");
    // The rows have no background: their first inked pixel is the text.
    const Image16& firstRow = *rows->RowAt(0)->LayerPicture(0);
    const auto ink =
        std::find_if(firstRow.pixels.begin(), firstRow.pixels.end(), [](uint16_t p) { return p != 0; });
    // The end iterator would give a point just below the picture, so a row without ink has to stop
    // here.
    ASSERT_NE(ink, firstRow.pixels.end());
    const auto inkAt = static_cast<int32_t>(ink - firstRow.pixels.begin());
    // Turns the index back into a point: index 130 in a picture 60 wide is column 10, row 2.
    expectPicture(rows->RowAt(0), inkAt % firstRow.width, inkAt / firstRow.width, "an edit list's row");
    expectPicture(icon, 1, 1, "skill icon");
    const Rect pressedPlace = pressed->ScreenRect();
    // The toggle button is compared with the down art itself, though nothing clicked it: it has to
    // show as pressed from its construction.
    EXPECT_EQ(FramePixel(driver, pressedPlace.left + 20, pressedPlace.top + 10),
              GetGumpArtPixel(ButtonDownArt, 20, 10));
    const Rect thumbPlace = thumb->ScreenRect();
    // Art column 4 is expected at screen column 5, so the art sits one pixel right of the thumb's
    // left edge, while the rows line up.
    EXPECT_EQ(FramePixel(driver, thumbPlace.left + 5, thumbPlace.top + 5), GetGumpArtPixel(ThumbArt, 4, 5));

    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        EXPECT_TRUE(driver.WriteLastFramePng(std::string(folder) + "/controls.png"));
    }
}

} // namespace
