#include "platform/sdl/sdl_display.h"
#include "platform/sdl/window_system_connection.h"

#include "testkit/temp_install.h"
#include "tests/platform/bare_x_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// The system's message bus library, which SDL's X11 driver starts, keeps a buffer to the end of the
// process: the leak checker of the checked build is told that it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace platform {
namespace {

class SdlFullScreenWithoutWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (server.Display().empty()) {
            GTEST_SKIP() << "no Xvfb to start";
        }
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!SdlVideoDriverAvailable("x11")) {
            GTEST_SKIP() << "this SDL build has no X11 video driver";
        }
        SetMarkerFolderForTest(folder.PathText());
        created = CreateSdlDisplay();
        display = dynamic_cast<SdlDisplay*>(created.get());
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(display->CreateMainWindow(u"Full screen", {640, 480}, false));
        window = display->NativeWindow();
    }
    void TearDown() override {
        created.reset();
        SetMarkerFolderForTest({});
    }

    // The window's size as the X server holds it.
    std::optional<Size> RealSize() const { return WindowSystemWindowSize(window); }

    BareXServer server;
    testkit::TempInstall folder;
    std::unique_ptr<Display> created;
    SdlDisplay* display = nullptr;
    SDL_Window* window = nullptr;
};

TEST_F(SdlFullScreenWithoutWindowManager, TheWindowCoversTheScreenItselfAndTheFrameKeepsItsSize) {
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(WindowManagerRuns(window));
    ASSERT_EQ(RealSize(), (Size{640, 480}));

    ASSERT_TRUE(display->EnterFullScreen({640, 480}));
    EXPECT_TRUE(display->IsFullScreen());
    EXPECT_EQ(RealSize(), (Size{1280, 1024})) << "the window itself covers the screen";
    EXPECT_EQ(display->ClientSize(), (Size{640, 480})) << "the frame is scaled, the game keeps its size";

    display->LeaveFullScreen();
    EXPECT_FALSE(display->IsFullScreen());
    EXPECT_EQ(RealSize(), (Size{640, 480}));
    EXPECT_EQ(display->ClientSize(), (Size{640, 480}));
}

TEST_F(SdlFullScreenWithoutWindowManager, SizeAndPlaceAskedForInFullScreenWaitUntilItIsLeft) {
    ASSERT_NE(window, nullptr);
    display->SetWindowPosition({320, 272});
    ASSERT_TRUE(display->EnterFullScreen({640, 480}));
    // What the login screen asks of the window while full screen is on.
    display->SetClientSize({800, 600});
    display->SetWindowPosition({100, 50});
    EXPECT_TRUE(display->IsFullScreen());
    EXPECT_EQ(RealSize(), (Size{1280, 1024})) << "the window keeps covering the screen";
    EXPECT_EQ(display->WindowPosition(), (Point{0, 0}));

    display->LeaveFullScreen();
    EXPECT_EQ(RealSize(), (Size{800, 600}));
    EXPECT_EQ(display->WindowPosition(), (Point{100, 50}));
}

} // namespace
} // namespace platform
