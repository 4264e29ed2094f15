/*
 * Runs the display code against a headless window and compares what reaches that window with the
 * buffer, geometry and options behind it. The first tests treat the screen buffer as a ring: a
 * start offset and a game area offset decide which buffer pixel lands at the top left of the
 * frame. The later ones switch between window and full screen, directly, through options and
 * through the window's toggle. Geometry, buffers and options are shared process state, so a test
 * sets the geometry first and then calls CreateScreenBuffer to have the buffer follow it.
 */
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "display/save_buffer.h"
#include "display/screen_buffer.h"
#include "platform/headless/headless_display.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences_files.h"
#include "shell/main_window.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fresh_state.h"
#include "testkit/headless_driver.h"
#include "testkit/ring_pixels.h"
#include "world/game_session.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Pixels = std::vector<uint16_t>;
using testkit::Numbered;
using testkit::UnwrapReference;

class DisplayBackend : public testkit::FreshStateTest {
  protected:
    void SetUp() override { driver.OpenMainWindow(); }
    // Full screen is left through the normal switch while the driver still exists, because the
    // driver member is destroyed only after TearDown has run. This also covers a test that stopped
    // early at a failed ASSERT.
    void TearDown() override {
        if (IsFullScreenActive()) {
            SwitchToWindowedMode();
        }
    }
    platform::HeadlessDisplay& Display() { return driver.Display(); }
    testkit::HeadlessDriver driver;
};

TEST_F(DisplayBackend, TheWindowGetsABufferOfTheGameArea) {
    EXPECT_TRUE(ScreenBuffer().Exists());
    EXPECT_EQ(ScreenBuffer().width, 640);
    EXPECT_EQ(ScreenBuffer().height, 480);
}

TEST_F(DisplayBackend, PresentShowsTheRingFromItsStartOffset) {
    ScreenBufferState& buffer = ScreenBuffer();
    // Numbered pixels make a shifted or wrongly wrapped row show up as a mismatch. The copy in
    // ring is the reference for both the frame and the untouched buffer.
    buffer.pixels = Numbered(buffer.pixels.size());
    const Pixels ring = buffer.pixels;
    struct Case {
        int32_t ringStart, offsetX, offsetY;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 0, "start 0"},
        {100, 0, 0, "inside the first row: the last row's right part comes from the first row"},
        {640 * 240 + 320, 0, 0, "middle of the buffer"},
        {640 * 240 + 320, 20, 4, "moved back by the game area offset"},
        {10, 20, 4, "offset larger than the start wraps to the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheDisplayGeometry().ScreenRingStart = c.ringStart;
        TheDisplayGeometry().GameAreaOffset = {c.offsetX, c.offsetY};
        PresentFrame();
        // The remainder in C++ keeps the sign of the dividend, so the buffer size is added and the
        // remainder taken again. For start 10 with offset 20, 4 the sum is 10 - 2560 - 20 = -2570,
        // which wraps to 304630.
        const int32_t start =
            ((c.ringStart - 640 * c.offsetY - c.offsetX) % (640 * 480) + 640 * 480) % (640 * 480);
        EXPECT_EQ(Display().lastFrame, UnwrapReference(ring, 640, 480, start, 640));
        EXPECT_EQ(buffer.pixels, ring) << "presenting leaves the buffer as it was";
    }
    // Checks the wrap by hand, without the reference helper. The frame's last pixel is 100 +
    // 307199 = 307299, which wraps to 99, and the pixel at row 479, column 540 is 100 + 307100 =
    // 307200, which wraps to 0.
    TheDisplayGeometry().ScreenRingStart = 100;
    TheDisplayGeometry().GameAreaOffset = {};
    PresentFrame();
    EXPECT_EQ(Display().lastFrame.back(), ring[99]);
    EXPECT_EQ(Display().lastFrame[640 * 479 + 540], ring[0])
        << "the last row's right part starts with the buffer's first pixel";
}

TEST_F(DisplayBackend, TheFrameCarriesThePixelLayoutOfTheBuffer) {
    PresentFrame();
    EXPECT_EQ(Display().lastFrameLayout, platform::PixelLayout::Rgb555);
    // The option is changed before the buffer is created again, and the next presented frame is
    // expected to report the new layout.
    TheOptionValues().use565 = true;
    CreateScreenBuffer();
    PresentFrame();
    EXPECT_EQ(Display().lastFrameLayout, platform::PixelLayout::Rgb565);
}

TEST_F(DisplayBackend, ClearingTheViewBandWrapsAroundTheRing) {
    ScreenBufferState& buffer = ScreenBuffer();
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), uint16_t{7});
    // The start lies in the last row, 40 pixels before the buffer's end, so clearing has to wrap
    // within its very first row.
    TheDisplayGeometry().ScreenRingStart = 640 * 479 + 600;
    ClearWorldBufferBand();
    EXPECT_TRUE(std::all_of(buffer.pixels.begin(), buffer.pixels.end(), [](uint16_t p) { return p == 0; }))
        << "the view covers the whole 640 x 480 buffer";
    testkit::SetDisplayGeometry({800, 600});
    CreateScreenBuffer();
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), uint16_t{7});
    // Here the buffer is wider than the 640 pixel view, so some pixels must survive. The first row
    // covers 100 pixels up to the buffer's end and 540 more from its beginning, positions 0 to
    // 539. The second starts one stride of 800 later, at 700, and runs to 1339.
    TheDisplayGeometry().ScreenRingStart = 800 * 599 + 700;
    ClearWorldBufferBand();
    const auto zero = [&](int32_t position) { return buffer.pixels[static_cast<size_t>(position)] == 0; };
    EXPECT_TRUE(zero(800 * 599 + 700) && zero(800 * 599 + 799)) << "first row up to the end";
    EXPECT_TRUE(zero(0) && zero(539)) << "the rest of the first row from the start";
    EXPECT_FALSE(zero(540));
    EXPECT_TRUE(zero(700) && zero(800 + 539)) << "the second row, wrapped";
    EXPECT_FALSE(zero(800 * 599 + 699));
}

TEST_F(DisplayBackend, ASmallGameAreaIsRaisedToTheViewAndTheSaveBufferNeverShrinks) {
    testkit::SetDisplayGeometry({320, 200});
    CreateScreenBuffer();
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.height, 480);
    EXPECT_EQ(ScreenBuffer().pixels.size(), 640u * 480u);
    testkit::SetDisplayGeometry({800, 600});
    CreateScreenBuffer();
    EXPECT_EQ(SaveBuffer().size(), 800u * 600u);
    // Going back to 640 x 480 keeps the 480000 pixels of the larger save buffer, so its size must
    // not be taken as the current game area's size.
    testkit::SetDisplayGeometry({640, 480});
    CreateScreenBuffer();
    EXPECT_EQ(SaveBuffer().size(), 800u * 600u);
}

TEST_F(DisplayBackend, FullScreenOutsideTheWorldUsesTheBaseMode) {
    // The resolution option is set but no session has begun, so the switch is expected to ignore
    // it and stay at 640 x 480.
    SetTextOption(u"FullScreenRes", u"800x600");
    SwitchToFullScreenMode();
    EXPECT_TRUE(IsFullScreenActive());
    EXPECT_TRUE(Display().fullScreen);
    EXPECT_TRUE(GetBoolOption(u"FullScreen"));
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    EXPECT_EQ(ScreenBuffer().width, 640);
}

TEST_F(DisplayBackend, FullScreenInTheWorldUsesFullScreenResAndLeavingRestoresTheWindow) {
    TheGameSession().Begin();
    SetTextOption(u"FullScreenRes", u"800x600");
    SwitchToFullScreenMode();
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 800);
    EXPECT_EQ(ScreenBuffer().height, 600);
    // The window's size is remembered apart from the game area, which is 800 wide by now. Leaving
    // full screen needs it to bring back the 640 x 480 client area.
    EXPECT_EQ(WindowedSize(), (platform::Size{640, 480}));
    SwitchToWindowedMode();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(Display().fullScreen);
    EXPECT_FALSE(GetBoolOption(u"FullScreen"));
    EXPECT_EQ(Display().clientSize, (platform::Size{640, 480}));
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    EXPECT_EQ(ScreenBuffer().width, 640);
}

// Whether setting an option made the full screen again: a switch puts the game area back in place.
bool RemadeBy(const std::function<void()>& set) {
    // The offset serves as a marker: it stays at 8 unless a switch resets it to 0. It is set
    // afresh on each call, so an earlier result can't leak into the next.
    TheDisplayGeometry().GameAreaOffset = {8, 8};
    set();
    return TheDisplayGeometry().GameAreaOffset.x == 0;
}

TEST_F(DisplayBackend, ANewFullScreenResolutionRemakesTheFullScreenInUse) {
    TheGameSession().Begin();
    SwitchToFullScreenMode();
    ASSERT_EQ(TheDisplayGeometry().GameAreaSize.width, 640);
    struct Case {
        const char* what;
        std::function<void()> set;
        bool remade;
        int32_t width;
    };
    // The order matters, since each case starts from the state the one before it left. The first
    // moves to 800, and the next two must keep that width. The last reads 640x480 as preferences
    // text, which changes the option's value but not the screen in use.
    const Case cases[] = {
        {"a new resolution", [] { SetTextOption(u"FullScreenRes", u"800x600"); }, true, 800},
        {"the same one in other letters", [] { SetTextOption(u"FullScreenRes", u"800X600"); }, false, 800},
        {"another option", [] { SetTextOption(u"Language", u"Deutsch"); }, false, 800},
        {"a preferences file",
         [] { ReadOptionText(OptionRowOf(TheOptionValues().fullScreenRes), "640x480"); }, false, 800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemadeBy(c.set), c.remade) << c.what;
        EXPECT_TRUE(IsFullScreenActive()) << c.what;
        EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, c.width) << c.what;
    }
    SwitchToWindowedMode();
    // The preferences case left the option at 640x480, so this is a real change of value and still
    // must not cause a switch while windowed.
    EXPECT_FALSE(RemadeBy([] { SetTextOption(u"FullScreenRes", u"800x600"); })) << "in a window";
    EXPECT_FALSE(IsFullScreenActive());
}

TEST_F(DisplayBackend, AFailedSwitchLeavesWindowModeAndOptionAsTheyWere) {
    // The failure is armed before the switch, and the sizes are noted beforehand, so a switch that
    // changes the geometry and then fails without undoing it is caught.
    Display().failFullScreen = true;
    const auto sizeBefore = TheDisplayGeometry().GameAreaSize;
    SwitchToFullScreenMode();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(Display().fullScreen);
    EXPECT_FALSE(GetBoolOption(u"FullScreen"));
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.width, sizeBefore.width);
    EXPECT_EQ(TheDisplayGeometry().GameAreaSize.height, sizeBefore.height);
    EXPECT_EQ(Display().clientSize, (platform::Size{640, 480}));
}

TEST_F(DisplayBackend, AFullScreenTheScreenRefusesIsNotLeftTickedInTheOption) {
    // As the options window's Apply sets it: the box follows the option, the file is written from it.
    Display().failFullScreen = true;
    SetBoolOption(u"FullScreen", true);
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(GetBoolOption(u"FullScreen")) << "the option says what the screen shows";

    // The refused attempt put the option back to false, so setting true again is a change and
    // leads to a new switch.
    Display().failFullScreen = false;
    SetBoolOption(u"FullScreen", true);
    EXPECT_TRUE(IsFullScreenActive());
    EXPECT_TRUE(GetBoolOption(u"FullScreen"));
    SetBoolOption(u"FullScreen", false);
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_FALSE(GetBoolOption(u"FullScreen"));
}

TEST_F(DisplayBackend, SetFullScreenAndLeaveFullScreenGoThroughTheWindowsToggle) {
    SetFullScreen(true);
    EXPECT_TRUE(IsFullScreenActive());
    EXPECT_FALSE(TheMainWindowState().modeSwitchInProgress);
    SetFullScreen(true);
    EXPECT_TRUE(IsFullScreenActive()) << "asking for the active state changes nothing";
    // The marker offset shows that LeaveFullScreen really went through a mode switch, which resets
    // it. The second call finds a window already and must leave it as one.
    TheDisplayGeometry().GameAreaOffset = {8, 8};
    LeaveFullScreen();
    EXPECT_FALSE(IsFullScreenActive());
    EXPECT_EQ(TheDisplayGeometry().GameAreaOffset.x, 0);
    LeaveFullScreen();
    EXPECT_FALSE(IsFullScreenActive());
}

} // namespace
