#include "platform/sdl/sdl_display.h"
#include "platform/sdl/window_system_connection.h"

#include "testkit/temp_install.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// An X server of its own, 1280 x 1024, with no window manager: what a bare X display offers.
class BareXServer {
  public:
    BareXServer() {
        int pipeEnds[2] = {-1, -1};
        if (pipe(pipeEnds) != 0) {
            return;
        }
        const std::string writeEnd = std::to_string(pipeEnds[1]);
        server_ = fork();
        if (server_ == 0) {
            close(pipeEnds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (server_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipeEnds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~BareXServer() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;

    const std::string& Display() const { return display_; }

  private:
    pid_t server_ = -1;
    std::string display_;
};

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

} // namespace
} // namespace platform
