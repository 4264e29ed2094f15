#include "display/cursor.h"
#include "resources/art_entries.h"
#include "shell/mouse_input.h"
#include "testkit/demo_data_files.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"

#include <gtest/gtest.h>

namespace {

class GameScreen : public InstallFixture {};

// A frame of the running loop on the demo installation: the windows composed over the (still
// empty) world and the program's own cursor at the pointer.
TEST_F(GameScreen, EveryDrawnStepPresentsAFrameWithTheCursorAtThePointer) {
    WriteDemoDataFiles(Install().string());
    OpenTableAsWritten();
    ForgetArtEntries();
    InitCursor();
    PrepareCursorArt();

    testkit::HeadlessDriver driver;
    driver.OpenMainWindow();
    SetCursorVisible(1);
    driver.Display().pointer = {100, 120};
    const int before = driver.Display().presentCount;
    ASSERT_TRUE(driver.RunSteps(4));
    EXPECT_GT(driver.Display().presentCount, before);

    const auto& frame = driver.Display().lastFrame;
    ASSERT_EQ(driver.Display().lastFrameSize, (platform::Size{640, 480}));
    auto pixel = [&](int x, int y) { return frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]; };
    // The demo arrow's tip sits on the hot spot; its body lies below and to the right.
    EXPECT_NE(pixel(100 + 3, 120 + 8), 0);
    EXPECT_EQ(pixel(100 - 4, 120 - 4), 0);
    EXPECT_EQ(pixel(300, 300), 0);
    EXPECT_TRUE(driver.WriteLastFramePng((temp.Path() / "frame.png").string()));
    ShutdownCursor();
}

} // namespace
