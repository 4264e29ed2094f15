#include "platform/sdl/sdl_display.h"
#include "platform/sdl/window_system_connection.h"

#include "testkit/temp_install.h"
#include "tests/platform/bare_x_server.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace platform {
namespace {

bool OpenboxInstalled() {
    return std::system("command -v openbox > /dev/null 2>&1") == 0;
}

// openbox on the test's X server: it runs its start-up command once it manages the screen.
class Openbox {
  public:
    explicit Openbox(const std::filesystem::path& readyMark) : readyMark_(readyMark) {
        const std::string startup = "touch '" + readyMark.string() + "'";
        process_ = fork();
        if (process_ == 0) {
            execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Openbox() { Stop(); }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    // Whether openbox took the screen; it is given a generous while on a loaded machine.
    bool Ready() {
        for (int tries = 0; tries < 600; ++tries) {
            if (std::filesystem::exists(readyMark_)) {
                return true;
            }
            if (process_ <= 0 || waitpid(process_, nullptr, WNOHANG) == process_) {
                process_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Quits as a window manager quits when asked to: it lets go of the windows it framed.
    void Stop() {
        if (process_ > 0) {
            kill(process_, SIGTERM);
            waitpid(process_, nullptr, 0);
            process_ = -1;
        }
    }

  private:
    std::filesystem::path readyMark_;
    pid_t process_ = -1;
};

class SdlWindowOnX : public ::testing::Test {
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
    }
    void TearDown() override { SetMarkerFolderForTest({}); }

    BareXServer server;
    testkit::TempInstall folder;
};

TEST_F(SdlWindowOnX, AWindowManagerThatQuitLeavesTheFullScreenToTheProgram) {
    if (!OpenboxInstalled()) {
        GTEST_SKIP() << "openbox is not installed";
    }
    const std::unique_ptr<Display> created = CreateSdlDisplay();
    auto* display = dynamic_cast<SdlDisplay*>(created.get());
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->CreateMainWindow(u"Window manager", {640, 480}, false));
    SDL_Window* window = display->NativeWindow();

    Openbox manager(folder.Path() / "openbox.ready");
    ASSERT_TRUE(manager.Ready()) << "openbox did not start";
    EXPECT_TRUE(WindowManagerRuns(window));
    manager.Stop();
    // openbox leaves its name on the root window, naming a window that is gone.
    EXPECT_FALSE(WindowManagerRuns(window));

    ASSERT_TRUE(display->EnterFullScreen({640, 480}));
    EXPECT_EQ(WindowSystemWindowSize(window), (Size{1280, 1024})) << "the window itself covers the screen";
    display->LeaveFullScreen();
    EXPECT_EQ(WindowSystemWindowSize(window), (Size{640, 480}));
}

int CountWindowSystemEvent(void* count, SDL_Event* event) {
    if (event->type == SDL_SYSWMEVENT) {
        ++*static_cast<std::atomic<int>*>(count);
    }
    return 1;
}

// SDL's own wait on X11 is ended by an event that SDL_PushEvent, called from another thread, sends to
// the window. When the window is destroyed just after such a wait, that event can still be on its
// way: the X server refuses it (BadWindow) and the X library ends the program. A wait must end on an
// event posted from another thread without any such event: the window system passes nothing on.
TEST_F(SdlWindowOnX, AnEventPostedFromAnotherThreadEndsTheWaitWithNothingSentToTheWindow) {
    const std::unique_ptr<Display> display = CreateSdlDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->CreateMainWindow(u"Posted", {64, 64}, false));
    Event event;
    while (display->PollEvent(event)) {
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    std::atomic<int> windowSystemEvents = 0;
    SDL_AddEventWatch(CountWindowSystemEvent, &windowSystemEvents);
    // Posted once the main thread waits, as the cursor timer posts.
    std::thread poster([&display] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display->PostEvent({.kind = EventKind::Wake});
    });
    const bool woken = display->WaitEvent(event, 20000);
    poster.join();
    SDL_DelEventWatch(CountWindowSystemEvent, &windowSystemEvents);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    EXPECT_TRUE(woken);
    EXPECT_EQ(event.kind, EventKind::Wake);
    EXPECT_EQ(windowSystemEvents, 0) << "SDL woke the wait with an event sent to the window";
}

} // namespace
} // namespace platform
