/*
 * Checks how the program starts: steps run in order and their exit handlers in reverse, the global
 * steps keep a fixed sequence, and the start is refused when another copy, a patcher or a shallow
 * desktop is in the way. The refusals end the process, so they run as death tests that compare the
 * exit code and the message.
 */
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "core/exit_handlers.h"
#include "shell/startup.h"
#include "testkit/temp_install.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Shared log of the plain functions below, which can't capture anything; a test using it must
// clear it first.
std::vector<std::string> calls;

void InitA() {
    calls.push_back("init A");
}
void InitB() {
    calls.push_back("init B");
}
void InitC() {
    calls.push_back("init C");
}
void ExitA() {
    calls.push_back("exit A");
}
void ExitC() {
    calls.push_back("exit C");
}

TEST(Startup, EachInitialiserRegistersItsExitHandlerAndShutdownRunsThemInReverse) {
    calls.clear();
    // Handlers that earlier code in this process registered run now, so that the count below
    // covers just these steps.
    RunExitHandlers();
    // B has no exit function and registers nothing, so three steps leave two handlers.
    const StartupStep steps[] = {{"A", InitA, ExitA}, {"B", InitB, nullptr}, {"C", InitC, ExitC}};
    RunStartupSteps(steps);
    EXPECT_EQ(RegisteredExitHandlerCount(), 2u);
    RunExitHandlers();
    const std::vector<std::string> expected = {"init A", "init B", "init C", "exit C", "exit A"};
    EXPECT_EQ(calls, expected);
}

TEST(Startup, TheGlobalPartsStartInTheFixedOrder) {
    std::vector<std::string> names;
    for (const StartupStep& step : GlobalStartupSteps()) {
        names.emplace_back(step.name);
    }
    const std::vector<std::string> expected = {
        "DataFile::Init",     "RegisterSpells",       "InitCursor",
        "LoadPalette",        "ClearWorldGrid",       "InitWorldViewState",
        "InitJournal",        "InitTerrainState",     "LoadHues",
        "AsciiFont::LoadAll", "CDHDCache::Reset",     "CDHDCache::Init",
        "InitWorldModel",     "LoadBodyConvTable",    "InitGumps",
        "DestroyMainMenu",    "ClearModeSwitchState", "InitGameGlobals",
        "InitSoundDefaults",  "ShutdownMusic",        "InitPathSearch",
        "ResetMobileMarks",   "InitWeather",          "AnimData::Load",
        "LoadLightData",      "MobTypes::Load",       "Help::Initialize"};
    EXPECT_EQ(names, expected);
}

class StartRefusals : public testing::Test {
  protected:
    void SetUp() override {
        // This style runs the test program anew for the death test, so the lines before
        // EXPECT_EXIT are carried out in the child as well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A folder of the test's own keeps a copy really running on this machine from changing the
        // outcome.
        platform::SetMarkerFolderForTest(folder.PathText());
    }
    testkit::TempInstall folder;
};

TEST_F(StartRefusals, ASecondClientStopsWithExitCode1) {
    platform::InstanceMarker running;
    // The marker has to stay held while the check runs, so the object lives to the end of the
    // test.
    ASSERT_EQ(running.Acquire("QxClientApp"), platform::InstanceMarker::Result::Created);
    EXPECT_EXIT(CheckSingleInstance(), testing::ExitedWithCode(1),
                "Another instance of QX is already running.");
}

TEST_F(StartRefusals, ARunningPatcherStopsTheStart) {
    platform::InstanceMarker patcher;
    ASSERT_EQ(patcher.Acquire("QxPatchApp"), platform::InstanceMarker::Result::Created);
    EXPECT_EXIT(CheckSingleInstance(), testing::ExitedWithCode(1),
                "An instance of ZI Duvur is already running.");
}

TEST_F(StartRefusals, AnExistingMainWindowStopsWithExitCode0) {
    platform::HeadlessDisplay other;
    ASSERT_TRUE(other.CreateMainWindow(u"Tolvar Online", {640, 480}, true));
    EXPECT_EXIT(CheckNoOtherWindow(), testing::ExitedWithCode(0), "Another copy of QX is already running!");
    other.DestroyMainWindow();
}

TEST_F(StartRefusals, ADesktopBelow16BitsStops) {
    auto display = std::make_unique<platform::HeadlessDisplay>();
    display->desktopBitsPerPixel = 8;
    platform::InstallDisplay(std::move(display));
    EXPECT_EXIT(CheckColourDepth(), testing::ExitedWithCode(1),
                "requires that Windows be in 16-bit color mode");
    // Later tests in this process would otherwise find the 8-bit desktop.
    platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
}

TEST_F(StartRefusals, AFreeMarkerAndADeepDesktopLetTheStartGoOn) {
    auto display = std::make_unique<platform::HeadlessDisplay>();
    // Taken before the move, which leaves the unique pointer empty.
    auto* headless = display.get();
    platform::InstallDisplay(std::move(display));
    // A refusal would end the whole test process here, so coming back from both checks is part of
    // the result.
    CheckColourDepth();
    CheckNoOtherWindow();
    EXPECT_TRUE(headless->messageBoxes.empty());
}

} // namespace
