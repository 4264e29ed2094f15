#include "platform/process.h"
#include "testkit/demo_installation.h"
#include "testkit/temp_install.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The real program starts on the demo installation with the real display back end and no screen,
// and ends cleanly when the desktop asks it to.
TEST(Program, StartsAndStopsCleanlyWithoutAScreen) {
    testkit::TempInstall install;
    ASSERT_TRUE(testkit::WriteDemoInstallation(install.PathText()));
    const auto runtime = install.Path() / "runtime";
    const auto config = install.Path() / "config";
    // The cache folder too, so that nothing is left in the user's own.
    const auto cache = install.Path() / "cache";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(cache);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    auto child = platform::StartChildProcess(
        {QX_PROGRAM_PATH, "-r", install.PathText()},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + runtime.string(),
         "XDG_CONFIG_HOME=" + config.string(), "XDG_CACHE_HOME=" + cache.string()});
    ASSERT_TRUE(child.has_value());
    // Still running after a while: the start-up got through to the main loop. The request to end
    // waits for the program's report marker too: before it, a slow machine may not yet take the
    // request as a close.
    EXPECT_FALSE(platform::WaitForChildProcess(*child, 1500).has_value());
    const auto marker = runtime / "qx-report.lock";
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < giveUp &&
           !platform::WaitForChildProcess(*child, 50).has_value()) {
    }
    platform::AskChildProcessToEnd(*child);
    const auto exitCode = platform::WaitForChildProcess(*child, 20000);
    if (!exitCode) {
        platform::KillChildProcess(*child);
    }
    ASSERT_TRUE(exitCode.has_value()) << "the program did not end on request";
    EXPECT_EQ(*exitCode, 0);
}

} // namespace
