#include "net/connection_registry.h"
#include "shell/game_tick.h"
#include "testkit/demo_installation.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t StoneArt = 3604;

// The game tick reads the driver's clock, so that its passes follow the steps and not the time
// the test takes.
testkit::FakeClock*& DriverClock() {
    static testkit::FakeClock* clock = nullptr;
    return clock;
}

uint64_t DriverTime() {
    return DriverClock()->Now();
}

class IdleFrame : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
        OpenTableAsWritten();
        InitGumps();
        // The world and its windows are drawn by the game tick only in play, on a main connection.
        CreateMainConnection();
    }
    void TearDown() override {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        InstallFixture::TearDown();
    }
};

// A steady screen is not handed over again; a change is shown at the next pass.
TEST_F(IdleFrame, AnUnchangedFrameIsNotPresentedAgain) {
    testkit::HeadlessDriver driver;
    DriverClock() = &driver.Clock();
    SetGameTickClock(DriverTime);
    driver.OpenMainWindow();
    ASSERT_TRUE(driver.RunSteps(6));
    const int settled = driver.Display().presentCount;
    ASSERT_GT(settled, 0);
    ASSERT_TRUE(driver.RunSteps(10));
    EXPECT_EQ(driver.Display().presentCount, settled) << "half a second of nothing new";

    Gump* stone = OpenGumpById(nullptr, StoneArt);
    ASSERT_NE(stone, nullptr);
    ASSERT_GT(stone->Width(), 0) << "the stone has its picture";
    stone->MoveTo(100, 100, false);
    ASSERT_TRUE(driver.RunSteps(6));
    const int shown = driver.Display().presentCount;
    EXPECT_GT(shown, settled) << "a new window is shown";
    ASSERT_TRUE(driver.RunSteps(10));
    EXPECT_EQ(driver.Display().presentCount, shown);
    ASSERT_TRUE(driver.RunSteps(40));
    EXPECT_EQ(driver.Display().presentCount, shown) << "two seconds of nothing new";
}

} // namespace
