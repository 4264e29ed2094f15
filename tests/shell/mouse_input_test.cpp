/*
 * Drives the mouse handlers directly with presses, releases, wheel turns and pointer moves, and
 * checks which window receives them and in which coordinates. The fixture swaps the program's view
 * of its windows for TestWindows, which answers from the shared Windows() list and Modal() slot.
 * RecordingGump turns the events it receives into text in the shared Calls() list, so a test
 * compares one ordered log. Tests of the pointer queries and of popup help install their own
 * subclass of TestWindows instead. The shared lists outlive a test, so they are cleared before
 * use.
 */
#include "display/cursor.h"
#include "settings/popup_help_settings.h"
#include "shell/mouse_input.h"
#include "shell/mouse_neighbours.h"
#include "testkit/fake_clock.h"
#include "testkit/fresh_state.h"
#include "ui/gump.h"
#include "ui/mouse_capture.h"
#include "ui/wheel_target.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One log serves all the recording windows, so the order of events across two windows shows as
// well as the order within one.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// A 100 by 100 window that logs what it is sent. It is also a WheelTarget, which a plain Gump is
// not; the wheel test relies on that difference.
struct RecordingGump : Gump, WheelTarget {
    std::string name;
    explicit RecordingGump(std::string gumpName, int32_t left, int32_t top) : name(std::move(gumpName)) {
        SetBounds(left, top, 100, 100);
    }
    void Record(const char* what, int32_t x, int32_t y) {
        // The coordinates are logged as received, so an entry such as "w ldown 20,30" also proves
        // the conversion from screen to window coordinates.
        Calls().push_back(name + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnLButtonDown(int32_t x, int32_t y) override { Record("ldown", x, y); }
    void OnLButtonUp(int32_t x, int32_t y) override { Record("lup", x, y); }
    void OnRButtonDown(int32_t x, int32_t y) override { Record("rdown", x, y); }
    void OnRButtonUp(int32_t x, int32_t y) override { Record("rup", x, y); }
    // The step count goes into the x place and y is a fixed 0: two steps back read as "wheel
    // -2,0".
    void OnMouseWheel(int32_t steps) override { Record("wheel", steps, 0); }
    void MakeBark() { AddKind(GumpKind::BarkGump); }
    void MakeObjectInfoBark() { AddKind(GumpKind::ObjectInfoBarkGump); }
};

// The window list of a test: front to back.
std::vector<Gump*>& Windows() {
    // The pointers do not own their windows. These mostly live on a test's stack, so TearDown
    // empties the list once they are gone.
    static std::vector<Gump*> windows;
    return windows;
}
Gump*& Modal() {
    static Gump* modal = nullptr;
    return modal;
}

// Returns the first window in the list that is hit, so list order decides between overlapping
// windows. The excluded window and the pass-through flag are ignored: a bark in front is returned
// like any other window, and a test that expects it to be skipped cannot owe that to this
// function.
Gump* FindAt(int32_t x, int32_t y, Gump*, bool) {
    for (Gump* gump : Windows()) {
        // ScreenToLocal changes its arguments, so each window gets a fresh copy of the screen
        // point; reusing one pair would add up the offsets of the windows already tried.
        int32_t lx = x, ly = y;
        gump->ScreenToLocal(lx, ly);
        if (gump->HitTest(lx, ly)) {
            return gump;
        }
    }
    return nullptr;
}

// The program's neighbours with the test's window list in place of the real one.
struct TestWindows : ProgramMouseNeighbours {
    Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded, bool passThroughBarks) const override {
        return FindAt(x, y, excluded, passThroughBarks);
    }
    std::vector<Gump*> GumpsFrontToBack() const override { return Windows(); }
    // The modal window is answered separately from the list, so a test can make a window modal
    // without adding it to Windows().
    Gump* ModalGump() const override { return Modal(); }
};

class MouseInput : public testkit::FreshStateTest {
  protected:
    void SetUp() override {
        InitCursor();
        Calls().clear();
        Windows().clear();
        Modal() = nullptr;
        // From here on the mouse code asks the fixture's windows. TearDown puts the program's
        // neighbours back before the fixture object, and this member with it, is destroyed.
        UseMouseNeighbours(windows);
    }
    void TearDown() override {
        Windows().clear();
        RestoreMouseNeighbours();
    }
    TestWindows windows;
};

TEST_F(MouseInput, APressCapturesTheWindowAndItsReleaseFollowsInLocalCoordinates) {
    RecordingGump window("w", 50, 60);
    Windows() = {&window};
    OnLeftButtonDown(70, 90);
    EXPECT_EQ(MouseCaptureGump(), &window);
    // The release lies far outside the window, so hit testing would not find it there. It arrives
    // through the capture, still relative to the window's corner: 400 - 50 = 350 and 300 - 60 =
    // 240.
    OnLeftButtonUp(400, 300);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"w ldown 20,30", "w lup 350,240"}));
    EXPECT_EQ(MouseCaptureGump(), &window) << "the window releases the capture itself";
    int32_t x = 0, y = 0;
    GetLastMouseDownPosition(x, y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 90);
    SetMouseCapture(nullptr);
}

TEST_F(MouseInput, AWindowDeletedWhileItHoldsTheCaptureIsNeverCalledAgain) {
    // Held by a unique_ptr so that the test can destroy the window in the middle of a click.
    auto window = std::make_unique<RecordingGump>("w", 0, 0);
    Windows() = {window.get()};
    OnLeftButtonDown(10, 10);
    // The list has to let go first, or a later search through FindAt would use the deleted window.
    // After that the capture is the one remaining route to it that the test set up.
    Windows().clear();
    window.reset();
    OnLeftButtonUp(10, 10);
    UpdatePointer();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"w ldown 10,10"}));
    EXPECT_EQ(MouseCaptureGump(), nullptr);
}

// One recorded hit-test question. The defaulted comparison lets whole vectors of them be compared
// at once.
struct PointQuery {
    int32_t x, y;
    bool passThroughBarks;
    bool operator==(const PointQuery&) const = default;
};
std::vector<PointQuery>& PointQueries() {
    static std::vector<PointQuery> queries;
    return queries;
}

// Each UpdatePointer asks twice: first for the present position with the flag off, then for the
// previous position with the flag on. The first update has no previous position and asks for -1,1;
// the second asks for 300,200, where the pointer was before.
TEST_F(MouseInput, ThePointerLeftBehindStartsAtMinusOneOneAndThenFollowsThePointer) {
    PointQueries().clear();
    struct RecordingQueries : TestWindows {
        Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump*, bool passThroughBarks) const override {
            // A local struct cannot use the test's local variables and this method is const, so
            // the questions go to a list outside both.
            PointQueries().push_back({x, y, passThroughBarks});
            return nullptr;
        }
    } recording;
    UseMouseNeighbours(recording);
    MoveCursorImage(300, 200);
    UpdatePointer();
    MoveCursorImage(310, 210);
    UpdatePointer();
    EXPECT_EQ(PointQueries(), (std::vector<PointQuery>{
                                  {300, 200, false}, {-1, 1, true}, {310, 210, false}, {300, 200, true}}));
}

TEST_F(MouseInput, TheWheelTurnsTheWindowUnderThePointerAndAChildPassesItToItsParent) {
    RecordingGump window("w", 50, 60);
    // A plain Gump takes no wheel turns itself, so the turn of 3 given to it has to climb to the
    // parent and is logged as "w wheel 3,0".
    auto* child = new Gump(10, 10, nullptr, 0, 20, 20);
    child->Link(&window);
    RecordingGump other("o", 300, 300);
    Windows() = {&window, &other};
    MoveCursorImage(320, 320);
    OnMouseWheel(-2);
    // Both windows start further right and down than 10,10, so the turn that follows must leave no
    // entry in the log.
    MoveCursorImage(10, 10);
    OnMouseWheel(1);
    EXPECT_TRUE(TurnWheelOver(child, 3));
    EXPECT_FALSE(TurnWheelOver(nullptr, 3));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"o wheel -2,0", "w wheel 3,0"}))
        << "nothing under the pointer, nothing turned";
}

TEST_F(MouseInput, RightPressRouting) {
    RecordingGump bark("bark", 0, 0);
    bark.MakeBark();
    RecordingGump label("label", 200, 0);
    label.MakeBark();
    // The label carries both kinds. Being a bark would let the press through, so this case shows
    // that the object-information kind takes precedence.
    label.MakeObjectInfoBark();
    RecordingGump behind("behind", 0, 0);
    // Not put in Windows(): a hit on it can come only from ModalGump().
    RecordingGump modal("modal", 400, 400);
    struct Case {
        const char* what;
        int32_t x, y;
        Gump* modalGump;
        Gump* expected;
    };
    const Case cases[] = {
        {"an overhead text passes the press to the window behind", 10, 10, nullptr, &behind},
        {"an object-information label takes it", 210, 10, nullptr, &label},
        {"nothing under the point", 700, 10, nullptr, nullptr},
        {"a modal dialog: presses outside it hit nothing", 10, 10, &modal, nullptr},
        {"a modal dialog: presses inside go to it", 410, 410, &modal, &modal},
    };
    // The bark lies in front of "behind" over the same area, so at 10,10 the plain FindAt would
    // answer with the bark.
    Windows() = {&bark, &label, &behind};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Modal() = c.modalGump;
        EXPECT_EQ(FindGumpForRightClick(c.x, c.y), c.expected);
    }
    // The last case left a modal window set, which would keep the press at 15,15 from reaching
    // "behind".
    Modal() = nullptr;
    OnRightButtonDown(15, 15);
    OnRightButtonUp(15, 15);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"behind rdown 15,15", "behind rup 15,15"}));
    // A window that ignores the right button lets go of the pointer with it: the next left press
    // goes to the window under it.
    EXPECT_EQ(MouseCaptureGump(), nullptr);
    Calls().clear();
    OnLeftButtonDown(210, 10);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"label ldown 10,10"}));
    SetMouseCapture(nullptr);
}

// The counterpart of the release in the routing test: there a right click alone gives up the
// capture, here the left button took it first, so the right release must leave it in place for the
// left release to follow.
TEST_F(MouseInput, AWindowHeldByTheLeftButtonKeepsThePointerThroughARightClick) {
    RecordingGump window("w", 0, 0);
    Windows() = {&window};
    OnLeftButtonDown(10, 10);
    OnRightButtonDown(20, 20);
    OnRightButtonUp(20, 20);
    EXPECT_EQ(MouseCaptureGump(), &window);
    OnLeftButtonUp(30, 30);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"w ldown 10,10", "w rdown 20,20", "w rup 20,20", "w lup 30,30"}));
    SetMouseCapture(nullptr);
}

// Sectors run clockwise with 0 up, 2 right, 4 down and 6 left, while y grows downwards from the
// centre at 320,240.
TEST_F(MouseInput, CursorDirectionSectorsAroundTheViewCentre) {
    struct Case {
        int32_t dx, dy;
        int expected;
    };
    // The pairs sit on sector edges. With dx 10, a dy of -5 still counts as right (2) and -6 turns
    // to 1, while below the axis a dy of 5 already gives 3. The centre itself gives 0.
    const Case cases[] = {{0, 0, 0},   {10, -6, 1}, {10, -5, 2},   {10, 0, 2},  {10, 5, 3},  {10, 20, 4},
                          {-10, 0, 6}, {0, 30, 4},  {-10, -30, 0}, {-10, 8, 5}, {-10, -8, 7}};
    for (const Case& c : cases) {
        MoveCursorImage(320 + c.dx, 240 + c.dy);
        EXPECT_EQ(GetCursorDirection(false), c.expected) << c.dx << "," << c.dy;
    }
    // A pointer left of the view has no direction when the argument is false, and still gets one
    // when it is true.
    MoveCursorImage(-1, 10);
    EXPECT_EQ(GetCursorDirection(false), -1);
    EXPECT_NE(GetCursorDirection(true), -1);
}

TEST_F(MouseInput, TheNearEllipse) {
    struct Case {
        int32_t dx, dy;
        bool near;
    };
    // The edge belongs to the near area: 213 across and 160 down are near, one pixel more is not.
    // The points lie on the two axes, so the curve between them is not covered.
    const Case cases[] = {{213, 0, true}, {214, 0, false}, {0, 160, true}, {0, 161, false}, {-213, 0, true}};
    for (const Case& c : cases) {
        MoveCursorImage(320 + c.dx, 240 + c.dy);
        EXPECT_EQ(IsMouseNearViewCenter(), c.near) << c.dx << "," << c.dy;
    }
}

std::vector<uint32_t>& SentRequests() {
    static std::vector<uint32_t> sent;
    return sent;
}
// The object that the popup help finds, with 0 for none. Changing it acts as moving the pointer on
// or off an object without moving the cursor.
uint32_t CandidateUnderPointer = 0;

TEST_F(MouseInput, PopupHelpIsAskedOnceAfterThePointerRests) {
    testkit::FakeClock clock(5000);
    // Default settings keep the waits below independent of what another test may have changed.
    ThePopupHelpSettings() = PopupHelpSettings{};
    SentRequests().clear();
    struct ObjectsUnderThePointer : TestWindows {
        uint32_t PopupHelpCandidateAt(int32_t, int32_t) const override { return CandidateUnderPointer; }
        bool ObjectExists(uint32_t) const override { return true; }
        // No help window is open during the test, so an open one cannot be the reason for a
        // request not being sent.
        Gump* ObjectHelpGump() const override { return nullptr; }
        void SendObjectHelpRequest(uint32_t serial) const override { SentRequests().push_back(serial); }
    } objects;
    UseMouseNeighbours(objects);
    CandidateUnderPointer = 0x40000001;
    MoveCursorImage(100, 100);

    // The first pass that sees the object starts the wait at clock 5000. Three steps of 300 reach
    // 5900, and the next 100 make the full second at which the request goes out.
    UpdatePopupHelp();
    EXPECT_EQ(ThePopupHelpState().state, 1);
    for (int pass = 0; pass < 3; ++pass) {
        clock.Advance(300);
        UpdatePopupHelp();
    }
    EXPECT_TRUE(SentRequests().empty()) << "900 ms of rest is not enough";
    clock.Advance(100);
    UpdatePopupHelp();
    // A second pass at the same clock time must not send again.
    UpdatePopupHelp();
    EXPECT_EQ(SentRequests(), std::vector<uint32_t>{0x40000001});
    clock.Advance(2000);
    for (int pass = 0; pass < 10; ++pass) {
        clock.Advance(100);
        UpdatePopupHelp();
    }
    EXPECT_EQ(SentRequests().size(), 1u) << "not repeated while the pointer stays on the object";

    CandidateUnderPointer = 0;
    // One pass without an object is enough to forget the request. The same serial then counts as
    // new, and 2500 ms of rest brings exactly one more request.
    UpdatePopupHelp();
    CandidateUnderPointer = 0x40000001;
    for (int pass = 0; pass < 5; ++pass) {
        clock.Advance(500);
        UpdatePopupHelp();
    }
    EXPECT_EQ(SentRequests().size(), 2u) << "asked again after the pointer left the object";
}

} // namespace
