/*
 * Drives the basic window controls by calling their mouse, idle and draw handlers directly,
 * without a message loop. The fixture writes small one-colour art pieces and makes a recording
 * parent window, and the tests build their controls on top of that. Results are read back from the
 * control's own state, the calls the parent recorded, the static list of callback firings and the
 * colours of drawn pixels. Pointer positions count from the control's own corner, not from the
 * screen. Art is added and written before the control that shows it is built.
 */
#include "testkit/display_geometry_setup.h"
#include "tests/ui/control_recorder.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/button.h"
#include "ui/dumb_gump.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/height_resize_handle.h"
#include "ui/mouse_capture.h"
#include "ui/resize_gump.h"
#include "ui/scroll_bar.h"
#include "ui/thumb.h"
#include "ui/toggle_control.h"

namespace {

using uitest::Painted;
using uitest::RecordingParent;
using uitest::Solid;
using uitest::TestScreen;

// The button pieces differ in colour, so a single pixel tells which piece was drawn. The ground
// differs from them too, and it is not 0 because 0 counts as transparent in art.
constexpr uint16_t UpColour = 0x0011, DownColour = 0x0022, HoverColour = 0x0033, FlashColour = 0x0044;
constexpr uint16_t Ground = 0x0001;
constexpr int32_t UpArt = 10, DownArt = 11, HoverArt = 12, FlashArt = 13, HoledArt = 14;
constexpr int32_t CheckArt = 20, CheckedArt = 21, CheckHoverArt = 22, DisabledArt = 23;
constexpr int32_t ThumbArt = 30;

// The parent window is made anew for every test, while the list of firings is static and shared by
// the whole class, so it has to be emptied by hand.
class Controls : public uitest::ArtFixture {
  protected:
    // The base set-up runs first, then the art is collected with AddArt and written in one go by
    // WriteArt, and the parent window follows. A test that needs another piece must add it and
    // call WriteArt again.
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        AddArt(UpArt, 8, 6, Solid(8, 6, UpColour));
        AddArt(DownArt, 8, 6, Solid(8, 6, DownColour));
        AddArt(HoverArt, 8, 6, Solid(8, 6, HoverColour));
        AddArt(FlashArt, 8, 6, Solid(8, 6, FlashColour));
        // Transparent in its left half.
        AddArt(HoledArt, 8, 6,
               Painted(8, 6, [](int x, int) { return static_cast<uint16_t>(x < 4 ? 0 : UpColour); }));
        AddArt(CheckArt, 7, 9, Solid(7, 9, 0x0101));
        AddArt(CheckedArt, 7, 9, Solid(7, 9, 0x0202));
        AddArt(CheckHoverArt, 7, 9, Solid(7, 9, 0x0303));
        AddArt(DisabledArt, 7, 9, Solid(7, 9, 0x0404));
        AddArt(ThumbArt, 6, 10, Solid(6, 10, 0x0505));
        // Counts on the arrow ids forming one unbroken run from UpArt to DownPressedArt. The id
        // goes into the colour, so neighbouring pieces stay distinguishable.
        for (int32_t id = ScrollBar::UpArt; id <= ScrollBar::DownPressedArt; ++id) {
            AddArt(id, 16, 16, Solid(16, 16, static_cast<uint16_t>(0x0600 + id)));
        }
        AddArt(ScrollBar::ThumbArt, 16, 10, Solid(16, 10, 0x0700));
        AddArt(ScrollBar::BottomArt, 16, 6, Solid(16, 6, 0x0701));
        AddArt(ScrollBar::TrackArt, 16, 16, Solid(16, 16, 0x0702));
        AddArt(ScrollBar::TopArt, 16, 6, Solid(16, 6, 0x0703));
        WriteArt();
        parent = new RecordingParent(0, 0, 200, 100);
        parent->Link(nullptr);
        fired.clear();
    }

    // The id 7 set here is what RecordFire later finds in the parent's buttonValue, so a firing of
    // this button shows up as a 7 in the list. Its size of 8x6 comes from the art.
    Button* AddButton(ButtonType type, int32_t x = 10, int32_t y = 10) {
        auto* button = new Button(x, y, type, 0, RecordFire, UpArt, DownArt, 0);
        button->SetId(7, true);
        button->Link(parent);
        return button;
    }
    // Draws the window and its children onto a fresh screen, cut to the clip.
    TestScreen Drawn(const Rect& clip = {0, 0, 60, 40}) {
        TestScreen screen(60, 40, Ground);
        Painter painter(screen.View());
        painter.SetClip(clip);
        // Walks from the last child back to the first, so where two children overlap the first one
        // ends on top. The parent's own picture is not drawn, which leaves the ground visible
        // round the controls.
        for (Gump* child = parent->LastChild(); child != nullptr; child = child->PreviousSibling()) {
            child->Draw(painter);
        }
        return screen;
    }

    // The callback gets the window and not the button, so the button is identified through the
    // value it left in the window. A call without a window is kept as -1 and still counts as a
    // firing.
    static void RecordFire(Gump* window) { fired.push_back(window != nullptr ? window->buttonValue : -1); }
    static inline std::vector<int32_t> fired;
    RecordingParent* parent = nullptr;
};

// A push button fires on the release. Position 100,100 lies far outside the 8x6 art, so the firing
// there shows that the release is not hit-tested again.
TEST_F(Controls, PushButtonsFireOnceOnReleaseWhereverThePointerIs) {
    Button* button = AddButton(ButtonType::Push);
    EXPECT_EQ(button->Width(), 8);
    EXPECT_EQ(button->Height(), 6);
    // Starts from a value other than 0, or the clearing by the press could not be seen.
    parent->buttonMarker = 5;
    button->OnLButtonDown(2, 2);
    EXPECT_EQ(button->State(), 1);
    EXPECT_EQ(parent->buttonMarker, 0);
    EXPECT_TRUE(fired.empty());
    // The handlers are called directly, so the test takes the capture itself. The release has to
    // give it back, which the check for a null capture shows.
    SetMouseCapture(button);
    button->OnLButtonUp(100, 100);
    EXPECT_EQ(button->State(), 0);
    EXPECT_EQ(fired, (std::vector<int32_t>{7}));
    EXPECT_EQ(MouseCaptureGump(), nullptr);
    EXPECT_EQ(parent->buttonValue, 7);

    // The list still holds the one firing from above, so a size of 1 afterwards means that neither
    // the press nor the release added anything.
    button->SetDisabled(true);
    button->OnLButtonDown(2, 2);
    EXPECT_EQ(button->State(), 0);
    button->OnLButtonUp(2, 2);
    EXPECT_EQ(fired.size(), 1u) << "a disabled button never fires";
}

// The state flips on the release only: after rounds 1, 2 and 3 it is 1, 0 and 1. During a press it
// still has the value left by the round before.
TEST_F(Controls, ToggleButtonsFlipFireAndReportOnEveryRelease) {
    Button* button = AddButton(ButtonType::Toggle);
    for (int round = 1; round <= 3; ++round) {
        button->OnLButtonDown(1, 1);
        EXPECT_EQ(button->State(), round % 2 == 1 ? 0 : 1) << "nothing changes on the press";
        button->OnLButtonUp(1, 1);
        EXPECT_EQ(button->State(), round % 2);
        EXPECT_EQ(fired.size(), static_cast<size_t>(round));
    }
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"changed", "changed", "changed"}));
}

// The callback runs before the window is told of the change. Once it has closed the window, the
// button must not report to it, so the list of calls stays empty.
TEST_F(Controls, AToggleWhoseCallbackClosesTheWindowStopsThere) {
    auto* button = new Button(
        0, 0, ButtonType::Toggle, 0, [](Gump* window) { window->Close(); }, UpArt, DownArt, 0);
    button->Link(parent);
    button->OnLButtonUp(1, 1);
    EXPECT_TRUE(parent->IsClosed());
    EXPECT_TRUE(parent->calls.empty());
    // Comes last because the closed window is still read above; after the flush the test does not
    // touch it again.
    FlushClosedGumps();
}

// The press fires at once, idle calls one to five add nothing, and from the sixth on each call
// adds one. Eight idle calls therefore end at 1 + 3 = 4 firings.
TEST_F(Controls, AutoRepeatFiresAtThePressThenAfterFiveIdleCallsOnEveryOne) {
    Button* button = AddButton(ButtonType::AutoRepeat);
    button->OnLButtonDown(1, 1);
    EXPECT_EQ(fired.size(), 1u);
    std::vector<size_t> firedAfterIdle;
    for (int idle = 0; idle < 8; ++idle) {
        button->OnIdle();
        firedAfterIdle.push_back(fired.size());
    }
    EXPECT_EQ(firedAfterIdle, (std::vector<size_t>{1, 1, 1, 1, 1, 2, 3, 4}));
    button->OnLButtonUp(1, 1);
    EXPECT_EQ(fired.size(), 4u) << "the release itself does not fire";
    button->OnIdle();
    EXPECT_EQ(fired.size(), 4u);
}

// The four numbers are two corners, both inside the button: 10 to 20 makes 11 columns and 11 rows.
// The width is then raised to the even 12, while the height stays 11, so 11,10 is the last point
// hit.
TEST_F(Controls, RectangleButtonsAreEvenInWidthAndHitEverywhere) {
    auto* button = new Button(10, 10, 20, 20, ButtonType::Push, 0, RecordFire, 0);
    button->Link(parent);
    EXPECT_EQ(button->Width(), 12);
    EXPECT_EQ(button->Height(), 11);
    EXPECT_TRUE(button->HitTest(0, 0));
    EXPECT_TRUE(button->HitTest(11, 10));
    EXPECT_FALSE(button->HitTest(12, 0));
    const TestScreen screen = Drawn();
    EXPECT_EQ(screen.At(12, 12), Ground) << "a hot area draws nothing";
}

// Column 1 lies in the transparent half of the art and column 5 in the opaque one. Without the
// pixel test the hole is hit as well, but a hidden button is not hit even on an opaque pixel.
TEST_F(Controls, PixelExactButtonsAreHitOnlyOnOpaqueArt) {
    auto* button = new Button(0, 0, ButtonType::Push, 0, RecordFire, HoledArt, DownArt, 0);
    button->Link(parent);
    EXPECT_FALSE(button->HitTest(1, 1));
    EXPECT_TRUE(button->HitTest(5, 1));
    button->SetPixelExact(false);
    EXPECT_TRUE(button->HitTest(1, 1));
    button->SetVisible(false);
    EXPECT_FALSE(button->HitTest(5, 1));
}

TEST_F(Controls, ButtonsDrawTheArtOfTheirStateCutToTheClip) {
    Button* button = AddButton(ButtonType::Push);
    button->SetHoverArt(HoverArt);
    button->SetFlashArt(FlashArt);
    // Hue numbers start at 1 and table entries at 0, hence the minus 1. With the whole entry set
    // to one colour, art drawn in the grey hue shows 0x0999 whatever its own colour is.
    HueEntry& grey = HueTable()[Button::GreyHue - 1];
    grey.colours.fill(0x0999);
    // The steps build on each other and cannot be reordered: "left again" needs the hover before
    // it, and the last three rely on the button staying disabled. In those three the grey wins
    // over hovering and over the down state.
    struct Case {
        const char* what;
        std::function<void()> set;
        uint16_t expected;
    };
    const Case cases[] = {
        {"up", [] {}, UpColour},
        {"hovered", [&] { button->OnMouseHover(1, 1); }, HoverColour},
        {"left again", [&] { button->OnMouseLeave(); }, UpColour},
        {"pressed", [&] { button->OnLButtonDown(1, 1); }, DownColour},
        {"released", [&] { button->OnLButtonUp(1, 1); }, UpColour},
        {"disabled", [&] { button->SetDisabled(true); }, 0x0999},
        {"disabled and hovered", [&] { button->OnMouseHover(1, 1); }, 0x0999},
        {"disabled and down", [&] { button->SetState(1); }, 0x0999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        const TestScreen screen = Drawn();
        // The button covers columns 10 to 17 and rows 10 to 15. The first two probes are its
        // opposite corners, the other two lie one column outside it.
        EXPECT_EQ(screen.At(10, 10), c.expected);
        EXPECT_EQ(screen.At(17, 15), c.expected);
        EXPECT_EQ(screen.At(18, 15), Ground);
        EXPECT_EQ(screen.At(9, 10), Ground);
    }
    // Takes back the disabled, down and hovered states left by the cases, so that the cut picture
    // shows the plain up art.
    button->SetDisabled(false);
    button->SetState(0);
    button->OnMouseLeave();
    // Right and bottom of the clip are exclusive: columns 12 to 14 and rows 11 and 12 remain,
    // which is 3x2 pixels of the 8x6 button.
    const TestScreen cut = Drawn({12, 11, 15, 13});
    for (int32_t y = 8; y < 18; ++y) {
        for (int32_t x = 8; x < 20; ++x) {
            const bool inside = x >= 12 && x < 15 && y >= 11 && y < 13;
            ASSERT_EQ(cut.At(x, y), inside ? UpColour : Ground) << x << "," << y;
        }
    }
}

// A round takes twelve calls, ten off and two on. The loop stops after call 24, the last one with
// the flash on, so the drawing shows the flash art until call 25 starts a new round.
TEST_F(Controls, FlashArtShowsOnTwoCallsOutOfTwelve) {
    Button* button = AddButton(ButtonType::Push);
    button->SetFlashArt(FlashArt);
    std::string seen;
    for (int call = 0; call < 24; ++call) {
        button->Animate();
        seen += button->IsFlashing() ? 'F' : '.';
    }
    EXPECT_EQ(seen, "..........FF..........FF");
    EXPECT_EQ(Drawn().At(10, 10), FlashColour) << "the flash art while the flash is on";
    button->Animate();
    EXPECT_EQ(Drawn().At(10, 10), UpColour);
}

// Animate has no visible effect until flashing is switched on. The very next call then shows the
// flash, which lasts for six calls, is followed by eleven without it, and is back for the last
// three of the twenty.
TEST_F(Controls, TextButtonsFlashTenOffAndFiveOnOnceEnabled) {
    auto* button = new TextButton(0, 0, ButtonType::Push, 0, RecordFire, UpArt, DownArt, 0);
    button->Link(parent);
    std::string seen;
    for (int call = 0; call < 3; ++call) {
        button->Animate();
        seen += button->IsFlashing() ? 'F' : '.';
    }
    button->SetFlashing(true);
    for (int call = 0; call < 20; ++call) {
        button->Animate();
        seen += button->IsFlashing() ? 'F' : '.';
    }
    EXPECT_EQ(seen, "..."
                    "FFFFFF"
                    "..........."
                    "FFF");
}

// The button sits at 10,10, yet the window gets 3,4 and 5,6 just as the button received them; its
// position is not added on the way.
TEST_F(Controls, ButtonsPassRightClicksToTheirWindow) {
    Button* button = AddButton(ButtonType::Push);
    button->OnRButtonDown(3, 4);
    button->OnRButtonUp(5, 6);
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"right down 3,4", "right up 5,6"}));
}

TEST_F(Controls, ThumbsStayOnTheirTrackAndReportTheirPosition) {
    // The constructor already attaches the thumb to the parent, so no Link follows. The track runs
    // from 20 to 120 and the thumb is 10 high, which leaves 120 - 20 - 10 = 90 pixels to move in.
    auto* thumb = new Thumb(4, 20, true, 120, parent, ThumbArt);
    EXPECT_EQ(thumb->Parent(), parent);
    EXPECT_EQ(thumb->Range(), 90);
    struct Case {
        int32_t position, range, y;
    };
    // The top is 20 + 90 * position / range, so 5 of 10 gives 65. Positions outside the range are
    // held at the ends, 20 and 110, and a range of 0 must not lead to a division by zero.
    for (const Case& c : {Case{5, 10, 65}, Case{0, 0, 20}, Case{10, 10, 110}, Case{50, 10, 110},
                          Case{-3, 10, 20}, Case{1, 2, 65}}) {
        thumb->SetPosition(c.position, c.range);
        EXPECT_EQ(thumb->Top(), c.y) << c.position << "/" << c.range;
        EXPECT_EQ(thumb->Left(), 4);
    }
    thumb->SetPosition(0, 1);
    // The thumb remembers where it was gripped. Gripped at row 3 and dragged to row 13 it moves by
    // 10, from 20 to 30, and the sideways part of the drag is dropped.
    thumb->OnLButtonDown(2, 3);
    thumb->OnMouseDrag(7, 13);
    EXPECT_EQ(thumb->Top(), 30);
    EXPECT_EQ(thumb->Left(), 4) << "a vertical thumb never leaves its column";
    thumb->OnMouseDrag(2, 500);
    EXPECT_EQ(thumb->Top(), 110);
    thumb->OnMouseDrag(2, -500);
    EXPECT_EQ(thumb->Top(), 20);
    thumb->OnLButtonUp(2, 3);
    thumb->OnMouseDrag(2, 50);
    EXPECT_EQ(thumb->Top(), 20) << "no drag after the release";
    // Lists just the three drags and the release. The SetPosition calls above are absent, as
    // moving the thumb from code is not reported.
    EXPECT_EQ(parent->calls,
              (std::vector<std::string>{"scroll 10/90", "scroll 90/90", "scroll 0/90", "scroll end 0/90"}));
}

// Placed at 10,5, the 6x10 art lands in columns 11 to 16 and rows 5 to 14, so column 10 still
// shows the ground.
TEST_F(Controls, ThumbsDrawOnePixelRightOfTheirPlace) {
    auto* thumb = new Thumb(10, 5, false, 50, parent, ThumbArt);
    thumb->SetHoverArt(CheckHoverArt);
    TestScreen screen = Drawn();
    EXPECT_EQ(screen.At(10, 5), Ground);
    EXPECT_EQ(screen.At(11, 5), 0x0505);
    EXPECT_EQ(screen.At(16, 14), 0x0505);
    thumb->OnMouseHover(0, 0);
    EXPECT_EQ(Drawn().At(11, 5), 0x0303);
}

TEST_F(Controls, ToggleControlsChangeOnReleaseWhereverThePointerIs) {
    auto* toggle = new ToggleControl(20, 30, CheckArt, CheckedArt, 0, 0, "", false, DisabledArt, DisabledArt);
    toggle->Link(parent);
    EXPECT_EQ(toggle->Width(), 12) << "art 7 + label 0 + 4, made even";
    EXPECT_EQ(toggle->Height(), 9);
    EXPECT_EQ(toggle->LayerPicture(0)->PixelAt(0, 0), 0x0101);
    toggle->OnLButtonDown(1, 1);
    EXPECT_FALSE(toggle->IsChecked());
    toggle->OnLButtonUp(300, 300);
    EXPECT_TRUE(toggle->IsChecked());
    EXPECT_EQ(toggle->LayerPicture(0)->PixelAt(0, 0), 0x0202);
    // Both hover pictures are the same piece, and so are the two disabled pictures given to the
    // constructor; the checks on them hold whether or not the control is checked.
    toggle->SetHoverArts(CheckHoverArt, CheckHoverArt);
    toggle->OnMouseHover(1, 1);
    EXPECT_EQ(toggle->LayerPicture(0)->PixelAt(6, 8), 0x0303);
    toggle->OnMouseLeave();
    toggle->SetDisabled(true);
    EXPECT_EQ(toggle->LayerPicture(0)->PixelAt(0, 0), 0x0404);
    toggle->OnLButtonDown(1, 1);
    toggle->OnLButtonUp(1, 1);
    EXPECT_TRUE(toggle->IsChecked()) << "a disabled control ignores the release";
    // The right click still reaches the window although the control is disabled. The single
    // "changed" comes from the first release.
    toggle->OnRButtonUp(2, 3);
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"changed", "right up 2,3"}));
    // The whole 12x9 area is hit, beyond the art that ends at column 6.
    EXPECT_TRUE(toggle->HitTest(11, 8));
    EXPECT_FALSE(toggle->HitTest(12, 8));
}

// The picture and the parent window both cover 5,5, and the search still returns the parent. Here
// the picture comes from an art id, with no pixels passed in.
TEST_F(Controls, DumbGumpsAreNeverHitSoClicksGoBelow) {
    auto* picture = new DumbGump(0, 0, 50, 50, 0, nullptr, UpArt);
    picture->Link(nullptr);
    EXPECT_EQ(FindGumpAtPoint(5, 5, nullptr, false), parent);
    EXPECT_EQ(picture->LayerPicture(0)->PixelAt(0, 0), UpColour);
    EXPECT_FALSE(picture->IsClosedByCloseAll());
}

TEST_F(Controls, DumbGumpsCopyTheirPictureKeyedOrThreeQuartersOver) {
    // Row by row for a 2x2 picture: the 0 is the second pixel of the first row. With the picture
    // at 1,1 it falls on screen point 2,1.
    const std::vector<uint16_t> pixels = {0x7C00, 0, 0x7C00, 0x7C00};
    auto* picture = new DumbGump(1, 1, 2, 2, 0, pixels.data(), -1);
    picture->Link(parent);
    constexpr uint16_t Blue = 0x001F;
    const auto drawn = [&] {
        TestScreen screen(4, 4, Blue);
        Painter painter(screen.View());
        picture->Draw(painter);
        return screen;
    };
    TestScreen plain = drawn();
    EXPECT_EQ(plain.At(1, 1), 0x7C00);
    EXPECT_EQ(plain.At(2, 1), Blue) << "a transparent pixel keeps what lies below";
    EXPECT_EQ(plain.At(0, 0), Blue);
    picture->SetTranslucent(true);
    TestScreen translucent = drawn();
    // Asks for a blend that equals neither source and keeps some red, without fixing the exact
    // value and so the rounding. The transparent pixel stays out of the blend.
    EXPECT_NE(translucent.At(1, 1), 0x7C00);
    EXPECT_NE(translucent.At(1, 1), Blue);
    EXPECT_NE(translucent.At(1, 1) & 0x7C00, 0) << "mostly the picture's red";
    EXPECT_EQ(translucent.At(2, 1), Blue);
}

TEST_F(Controls, ResizeBandsKeepTheirLimitsAndEvenWidthsAndTellTheOwner) {
    // The limits are 31x20 and 101x90 and the starting size is 61x45. Odd widths go up to the next
    // even number, 102 for the band and 62 for the start, while heights are kept as given.
    auto* band = new ResizeGump(0, 0, 50, 40, 31, 20, 101, 90, parent, 3, 61, 45);
    band->Link(nullptr);
    EXPECT_EQ(MouseCaptureGump(), band);
    EXPECT_EQ(band->Width(), 102);
    EXPECT_EQ(band->CurrentWidth(), 62);
    EXPECT_EQ(band->CurrentHeight(), 45);
    struct Case {
        int32_t x, y, width, height;
    };
    // The pointer position becomes the proposed size after limiting and evening: 10,5 is lifted to
    // 32x20, 500,500 is cut to 102x90, and 45,33 becomes 46x33. The last case stays last because
    // the drawing and the report below use its size.
    for (const Case& c : {Case{10, 5, 32, 20}, Case{500, 500, 102, 90}, Case{45, 33, 46, 33}}) {
        band->OnMouseDrag(c.x, c.y);
        EXPECT_EQ(band->CurrentWidth(), c.width) << c.x;
        EXPECT_EQ(band->CurrentHeight(), c.height) << c.y;
    }
    EXPECT_FALSE(band->HitTest(1, 1));
    TestScreen screen(120, 100, Ground);
    Painter painter(screen.View());
    band->Draw(painter);
    // At 46x33 the outline lies within columns 0 to 45 and rows 0 to 32. The point 20,20 inside
    // keeps the ground, as just the lines are drawn.
    EXPECT_EQ(screen.At(0, 0), 0x7FFF);
    EXPECT_EQ(screen.At(45, 1), 0x7FFF);
    EXPECT_EQ(screen.At(46, 1), Ground) << "the top line ends at the proposed width";
    EXPECT_EQ(screen.At(44, 20), 0x7FFF) << "the right line";
    EXPECT_EQ(screen.At(20, 32), 0x7FFF) << "the bottom line";
    EXPECT_EQ(screen.At(20, 20), Ground);
    // The size reported is that of the last drag; the release point 0,0 has no influence on it.
    // The 3 handed to the constructor comes back at the end of the report.
    band->OnLButtonUp(0, 0);
    EXPECT_TRUE(band->IsClosed());
    EXPECT_EQ(parent->calls, (std::vector<std::string>{"resize 46x33 3"}));
    EXPECT_EQ(MouseCaptureGump(), nullptr);
}

TEST_F(Controls, TheHeightHandleStopsTwentyPixelsAboveTheGameAreasFoot) {
    AddArt(HeightResizeHandle::Art, 8, 8, Solid(8, 8, UpColour));
    WriteArt();
    // The tallest height is the screen height less the window's top less 20: 480 - 100 - 20 = 360.
    // From a top of 300 that would be 160, below the shortest height of 220, so the 220 wins.
    struct Case {
        const char* edge;
        int32_t top;
        int32_t tallest;
    } cases[] = {
        {"room below", 100, 480 - 100 - 20},
        {"less room than the shortest height", 300, 220},
    };
    for (const Case& c : cases) {
        parent->calls.clear();
        parent->MoveTo(0, c.top, false);
        auto* handle = new HeightResizeHandle(0, 90, 220);
        handle->Link(parent);
        handle->OnLButtonDown(1, 1);
        // The press creates the resize band, and the test gets hold of it as the owner of the
        // mouse capture.
        auto* band = dynamic_cast<ResizeGump*>(MouseCaptureGump());
        ASSERT_NE(band, nullptr) << c.edge;
        band->OnMouseDrag(900, 900);
        EXPECT_EQ(band->CurrentHeight(), c.tallest) << c.edge;
        band->OnMouseDrag(900, 0);
        EXPECT_EQ(band->CurrentHeight(), 220) << c.edge;
        EXPECT_EQ(band->CurrentWidth(), 200) << c.edge << ": the width stays";
        // Drags back to the tallest height first, since the release reports the size of the last
        // drag.
        band->OnMouseDrag(900, 900);
        band->OnLButtonUp(0, 0);
        EXPECT_EQ(parent->calls, (std::vector<std::string>{"resize 200x" + std::to_string(c.tallest) + " 0"}))
            << c.edge;
        handle->Close();
    }
}

TEST_F(Controls, TheOptionsScrollBarStepsByItsArrowsAndTrackAndReportsItsThumb) {
    // Static, so that the callbacks below can reach it without a capture. It has to be cleared
    // because it outlives the test.
    static std::vector<std::string> reports;
    reports.clear();
    TheGameWindowKinds().optionsScrollStep = [](int32_t id, Gump*) {
        reports.push_back("step " + std::to_string(id));
    };
    TheGameWindowKinds().optionsSetScrollFromBar = [](int32_t position, int32_t range, Gump*) {
        reports.push_back("moved " + std::to_string(position) + "/" + std::to_string(range));
    };
    auto* bar = new ScrollBar(parent);
    EXPECT_EQ(bar->Parent(), parent);
    // With a height of 100 the down arrow starts at 100 - 16 = 84. The thumb starts below the up
    // arrow at 16 and has 84 - 10 - 16 = 58 pixels to move in.
    bar->SetRect(10, 5, 100);
    EXPECT_EQ(bar->Width(), 16);
    EXPECT_EQ(bar->DownArrow()->Top(), 84);
    EXPECT_EQ(bar->ThumbGump()->Top(), 16);
    EXPECT_EQ(bar->ThumbGump()->Range(), 84 - 10 - 16);
    const Image16& picture = *bar->LayerPicture(0);
    EXPECT_EQ(picture.PixelAt(3, 0), 0x0703);
    EXPECT_EQ(picture.PixelAt(3, 50), 0x0702);
    EXPECT_EQ(picture.PixelAt(3, 99), 0x0701);

    // Row 60 lies below the thumb, which covers rows 16 to 25, so the step is 1, downwards. The
    // sixth idle call repeats it, and the idle call after the release adds nothing.
    bar->OnLButtonDown(5, 60);
    for (int idle = 0; idle < 6; ++idle) {
        bar->OnIdle();
    }
    bar->OnLButtonUp(5, 60);
    bar->OnIdle();
    EXPECT_EQ(reports, (std::vector<std::string>{"step 1", "step 1"}))
        << "at the press, then after five idle calls";

    reports.clear();
    // Puts the thumb at 16 + 58 = 74, so that the press at row 30 is above it and gives step 0.
    bar->SetPosition(10, 10);
    EXPECT_EQ(bar->ThumbGump()->Top(), 74);
    bar->OnLButtonDown(5, 30);
    bar->OnLButtonUp(5, 30);
    bar->SetPosition(3, 0);
    EXPECT_EQ(bar->ThumbGump()->Top(), 74) << "a range of 0 counts as 1";
    bar->ThumbGump()->OnLButtonDown(0, 0);
    // Moves the thumb from 74 to 45, which is 45 - 16 = 29 pixels into the track.
    bar->ThumbGump()->OnMouseDrag(0, -29);
    EXPECT_EQ(reports, (std::vector<std::string>{"step 0", "moved 29/58"}));
    // The callbacks sit in a table shared by the whole program, so they are taken out again before
    // another test can run into them.
    TheGameWindowKinds().optionsScrollStep = nullptr;
    TheGameWindowKinds().optionsSetScrollFromBar = nullptr;
}

} // namespace
