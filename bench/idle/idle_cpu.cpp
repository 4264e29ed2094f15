// What the program costs while nothing happens: logs in to the demo server beside it (started by
// bench/idle_cpu.sh) through the headless display, lets the player stand still in the demo world and
// measures the process's CPU time over a span of real time, with the frames presented meanwhile.
// The password is read from standard input so that it never shows in a process list.
#include "audio/audio_services.h"
#include "audio/music.h"
#include "audio/server_sounds.h"
#include "audio/sound_device.h"
#include "core/shutdown_state.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/sockets.h"
#include "resources/ascii_font.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/hues.h"
#include "resources/resources_hooks_install.h"
#include "resources/unicode_font.h"
#include "resources/verdata.h"
#include "settings/preferences.h"
#include "testkit/demo_server.h"
#include "testkit/demo_sounds.h"
#include "testkit/headless_driver.h"
#include "testkit/temp_install.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include <ctime>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double GoalPercent = 2.0;
// With the sound card mixing and a MIDI song playing through the synthesiser.
constexpr double MusicGoalPercent = 5.0;

struct Bench {
    testkit::HeadlessDriver& driver;
    // The fake clock follows the real one, so that every timer of the program runs at its own pace.
    uint32_t realStart = platform::MonotonicTickMs();
    uint32_t fakeStart = driver.Clock().Now();

    void Follow() { driver.Clock().Set(fakeStart + (platform::MonotonicTickMs() - realStart)); }

    // One pass of the loop as the program's own would run it at the next game step: the wait until
    // then sleeps.
    bool Step() {
        const uint32_t interval = static_cast<uint32_t>(ThePlayerSession().GameStepInterval);
        const uint32_t elapsed = platform::MonotonicTickMs() - realStart;
        platform::SleepMs(interval - elapsed % interval);
        Follow();
        return driver.RunPass();
    }

    bool RunUntil(const std::function<bool()>& done) {
        const uint32_t start = platform::MonotonicTickMs();
        while (!done()) {
            if (platform::MonotonicTickMs() - start > 20000 || !Step()) {
                return false;
            }
        }
        return true;
    }

    // Runs the loop for a number of seconds and prints the CPU it took beside the goal.
    std::optional<double> MeasureIdle(int seconds, const char* what, double goalPercent) {
        const int presentsBefore = driver.Display().presentCount;
        const std::clock_t cpuBefore = std::clock();
        const uint32_t start = platform::MonotonicTickMs();
        int passes = 0;
        while (platform::MonotonicTickMs() - start < static_cast<uint32_t>(seconds) * 1000) {
            if (!Step()) {
                return std::nullopt;
            }
            ++passes;
        }
        const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        const double wallSeconds = (platform::MonotonicTickMs() - start) / 1000.0;
        const double percent = 100.0 * cpuSeconds / wallSeconds;
        std::cout << what << ": " << percent << "% of a core (" << cpuSeconds << " s of CPU in "
                  << wallSeconds << " s, " << passes << " passes, "
                  << driver.Display().presentCount - presentsBefore << " frames presented); goal under "
                  << goalPercent << "%: " << (percent < goalPercent ? "met" : "NOT met") << "\n";
        return percent;
    }

    void Type(const std::string& text) {
        for (const char character : text) {
            driver.Inject({.kind = platform::EventKind::Text, .text = static_cast<char16_t>(character)});
        }
        Step();
    }
};

bool ShownCharacterScreen() {
    return TheLoginWindows().characterScreen && TheLoginWindows().characterScreen->IsVisible();
}

int Fail(const char* what) {
    std::cerr << "idle bench: " << what << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " demo-install [login-port [seconds]] < password\n";
        return 2;
    }
    const uint16_t port =
        static_cast<uint16_t>(argc > 2 ? std::stoi(argv[2]) : testkit::DemoServer::DefaultLoginPort);
    const int seconds = argc > 3 ? std::stoi(argv[3]) : 10;
    std::string password;
    std::getline(std::cin, password);

    testkit::TempInstall scratch;
    platform::SetMarkerFolderForTest(scratch.PathText());
    platform::SetPrivateCacheFolderForTest(scratch.PathText());
    platform::InstallSettingsStore((scratch.Path() / "settings").string());
    std::string program = "qx";
    std::string flag = "-r";
    std::string install = argv[1];
    std::vector<char*> arguments{program.data(), flag.data(), install.data()};
    SetCommandLineArguments(static_cast<int>(arguments.size()), arguments.data());
    TheShutdownState().ShutdownStarted = false;
    SetUseVerData(true);
    InstallResourcesHooks();
    DataFile::Init();
    CDHDCache::Reset();
    CDHDCache::Init();
    LoadHues();
    AsciiFont::LoadAll();
    LoadUnicodeFonts();
    InitGumps();
    platform::InstallSecretStore(platform::MakeMemorySecretStore());
    ResetPreferenceState();
    ResetSessionFacts();
    PreferenceState& preferences = ThePreferenceState();
    preferences.loginServers[0] = {platform::LoopbackAddress, port, {}};
    preferences.loginServerCount = 1;

    testkit::HeadlessDriver driver;
    driver.OpenMainWindow();
    OpenMainMenu();
    Bench bench{driver};
    if (!bench.RunUntil([] { return static_cast<bool>(TheLoginWindows().accountLogin); })) {
        return Fail("no login panel");
    }
    if (TheLoginWindows().accountLogin->AccountField()->GetText() != testkit::DemoAccountName) {
        bench.Type("\t");
        bench.Type(testkit::DemoAccountName);
        bench.Type("\t");
    }
    bench.Type(password);
    bench.Type("\r");
    if (!bench.RunUntil(
            [] { return TheLoginWindows().serverList && TheLoginWindows().serverList->IsVisible(); })) {
        return Fail("the login was refused (is the demo server running?)");
    }
    bench.Type("\r");
    if (!bench.RunUntil(ShownCharacterScreen)) {
        return Fail("no character screen");
    }
    bench.Type("\r");
    if (!bench.RunUntil([] { return TheGameSession().Active(); })) {
        return Fail("did not enter the world");
    }
    // The world arrives and is drawn once; then nothing changes.
    const uint32_t settle = platform::MonotonicTickMs();
    while (platform::MonotonicTickMs() - settle < 3000) {
        if (!bench.Step()) {
            return Fail("the program ended");
        }
    }

    const std::optional<double> quiet = bench.MeasureIdle(seconds, "idle in the demo world", GoalPercent);
    if (!quiet) {
        return Fail("the program ended");
    }
    // The same with sound: the audio output (SDL's dummy driver under the script) mixing every
    // channel in its callback, the ambient wind and a MIDI song through the synthesiser.
    InitSoundDefaults();
    InitDirectSound();
    InitMusic();
    SetAmbientSound(testkit::DemoAmbientSound);
    PlayMusic(12, 1, 1);
    std::cout << "audio output: " << (TheDirectSound() != nullptr ? "open" : "none") << ", music "
              << (TheMusicState().currentSong != NoSong ? "playing" : "silent") << "\n";
    if (!bench.MeasureIdle(seconds, "idle in the demo world with music", MusicGoalPercent)) {
        return Fail("the program ended");
    }
    ShutdownMusic();
    ReleaseSoundDefaults();
    return 0;
}
