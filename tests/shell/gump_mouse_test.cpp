/*
 * Sends left button presses and releases at screen positions and follows which window receives
 * them. TestGump writes each callback with window-relative coordinates to a shared list, which the
 * tests compare with the capture and focus state. A pressed window holds the mouse until it closes
 * or ReleaseMouseCapture is called, so each step depends on the capture left by the one before.
 */
#include "shell/mouse_input.h"
#include "shell/mouse_neighbours.h"
#include "tests/ui/gump_fixture.h"
#include "ui/gump_hit_test.h"
#include "ui/mouse_capture.h"

namespace {

using uitest::GumpTest;
using uitest::NameOf;
using uitest::TestGump;

TEST_F(GumpTest, AWindowClosingItselfInItsOwnClickIsGoneAtOnceAndFreedLater) {
    TestGump* window = Open("dialog", 10, 10, 100, 100);
    auto* child = new TestGump("ok", 10, 10, 20, 20);
    child->Link(window);
    // The window closes itself inside its own release callback. The click at 50,50 is 40,40 within
    // the window, outside the child, which covers 10 to 30 there.
    window->closeOnRelease = true;
    SetKeyboardFocus(child);
    ResetMouseInput();
    RestoreMouseNeighbours();
    OnLeftButtonDown(50, 50);
    ASSERT_EQ(MouseCaptureGump(), window);
    OnLeftButtonUp(50, 50);

    EXPECT_EQ(GumpList().front, nullptr) << "unlinked at once";
    // Both pointers can still be checked here because closing only queues the memory; after
    // FlushClosedGumps they must not be used.
    EXPECT_FALSE(IsValidObject(window));
    EXPECT_FALSE(IsValidObject(child)) << "its children close with it";
    EXPECT_EQ(MouseCaptureGump(), nullptr);
    EXPECT_EQ(KeyboardFocusGump(), nullptr);
    EXPECT_EQ(GumpList().closed.size(), 2u) << "the memory waits for a safe point";
    FlushClosedGumps();
    EXPECT_TRUE(GumpList().closed.empty());
    EXPECT_EQ(TestGump::calls, (std::vector<std::string>{"dialog down 40,40", "dialog up 40,40"}))
        << "the focused child was told nothing: focus callbacks are suppressed while children close";
    RestoreMouseNeighbours();
}

TEST_F(GumpTest, ThePressedWindowCapturesTheMouseUntilItLetsGo) {
    TestGump* left = Open("left", 0, 0, 100, 100);
    Open("right", 200, 0, 100, 100);
    ResetMouseInput();
    RestoreMouseNeighbours();

    struct Step {
        const char* what;
        bool press;
        int32_t x, y;
        const char* capture;
        const char* call;
    };
    const Step steps[] = {
        {"a press takes the window under it", true, 50, 50, "left", "left down 50,50"},
        {"the release goes to it even over another window", false, 250, 50, "left", "left up 250,50"},
        {"while captured a press elsewhere still goes to it", true, 250, 50, "left", "left down 250,50"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        TestGump::calls.clear();
        step.press ? OnLeftButtonDown(step.x, step.y) : OnLeftButtonUp(step.x, step.y);
        EXPECT_EQ(NameOf(MouseCaptureGump()), step.capture);
        EXPECT_EQ(TestGump::calls, std::vector<std::string>{step.call});
    }
    // The release of the button did not end the capture, so it is let go explicitly before "right"
    // can take a press.
    ReleaseMouseCapture(left);
    TestGump::calls.clear();
    OnLeftButtonDown(250, 50);
    EXPECT_EQ(NameOf(MouseCaptureGump()), "right");
    ReleaseMouseCapture(MouseCaptureGump());
    RestoreMouseNeighbours();
}

} // namespace
