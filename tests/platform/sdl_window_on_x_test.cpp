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
#include <vector>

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

// Other threads post events while the main thread waits for them and destroys its window, over and
// over: the way the program ends while its cursor timer and music run. No wait may leave an event
// on its way to a destroyed window, which the X server refuses and the X library ends the program for.
void PostWhileWindowsComeAndGo() {
    const std::unique_ptr<Display> display = CreateSdlDisplay();
    if (display == nullptr) {
        std::_Exit(2);
    }
    std::atomic<bool> stop = false;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < 3; ++poster) {
        posters.emplace_back([&display, &stop] {
            while (!stop) {
                display->PostEvent({.kind = EventKind::Wake});
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }
    for (int round = 0; round < 1000; ++round) {
        if (!display->CreateMainWindow(u"Posted", {64, 64}, false)) {
            std::_Exit(3);
        }
        Event event;
        for (int wait = 0; wait < 3; ++wait) {
            display->WaitEvent(event, 50);
        }
        display->DestroyMainWindow();
        while (display->PollEvent(event)) {
        }
    }
    stop = true;
    for (std::thread& poster : posters) {
        poster.join();
    }
    std::_Exit(0);
}

TEST_F(SdlWindowOnX, EventsPostedFromOtherThreadsNeverReachADestroyedWindow) {
    EXPECT_EXIT(PostWhileWindowsComeAndGo(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace platform
