/*
 * Checks where keyboard focus, pointer hits and the hover label go while windows are raised, made
 * modal and closed. The tests run tables of cases over a few small windows and compare the name of
 * the window found, or the calls logged, with what is expected. Focus, modal box and hovered
 * window are shared state, so a test may set them directly and each case must leave them fit for
 * the next. Closing drops such references at once; where cases open new windows, FlushClosedGumps
 * runs before the next one starts.
 */
#include "tests/ui/gump_fixture.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/key_codes.h"
#include "ui/waiting_gump.h"
#include "ui/window_list_state.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using uitest::GumpTest;
using uitest::NameOf;
using uitest::TestGump;

TEST_F(GumpTest, FocusMovesAndTellsTheFormerHolder) {
    TestGump* window = Open("window", 0, 0, 200, 200);
    auto* entry = new TestGump("entry", 10, 10, 50, 20);
    entry->Link(window);
    TestGump* other = Open("other", 300, 0, 100, 100);

    struct Step {
        const char* what;
        void (*action)(TestGump* window, TestGump* entry, TestGump* other);
        const char* focus;
        std::vector<std::string> calls;
    };
    // The steps form one sequence: each starts from the focus and stacking the step before it
    // left, so reordering them changes the expected results.
    const Step steps[] = {
        {"focus the entry", [](TestGump*, TestGump* e, TestGump*) { SetKeyboardFocus(e); }, "entry", {}},
        {"the same focus again changes nothing",
         [](TestGump*, TestGump* e, TestGump*) { SetKeyboardFocus(e); },
         "entry",
         {}},
        {"raising the entry's parent keeps the focus",
         [](TestGump* w, TestGump*, TestGump*) { w->BringToFront(false); },
         "entry",
         {}},
        {"raising another window with keep focus keeps it",
         [](TestGump*, TestGump*, TestGump* o) { o->BringToFront(true); },
         "entry",
         {}},
        {"raising another window takes it",
         [](TestGump*, TestGump*, TestGump* o) { o->BringToFront(false); },
         "none",
         {"entry lost focus"}},
        {"moving the focus tells the former holder",
         [](TestGump*, TestGump* e, TestGump* o) {
             // The step before left no focus, so giving it to other tells nobody; the move on to
             // the entry is what logs "other lost focus".
             SetKeyboardFocus(o);
             SetKeyboardFocus(e);
         },
         "entry",
         {"other lost focus"}},
        {"closing the holder clears it",
         [](TestGump*, TestGump* e, TestGump*) { e->Close(); },
         "none",
         {"entry lost focus"}},
        {"a window holding the focus itself keeps it when a click raises it",
         [](TestGump* w, TestGump*, TestGump*) {
             // The entry is closed by now and nothing holds the focus, so taking it logs nothing.
             // Raising with false takes the focus from an unrelated window, but not from the
             // raised window itself.
             SetKeyboardFocus(w);
             w->BringToFront(false);
         },
         "window",
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The log is static and shared by the test windows, so without this a step would also see
        // the lines of earlier steps.
        TestGump::calls.clear();
        step.action(window, entry, other);
        EXPECT_EQ(NameOf(KeyboardFocusGump()), step.focus);
        EXPECT_EQ(TestGump::calls, step.calls);
    }
}

TEST_F(GumpTest, WhileAModalBoxIsOpenOnlyItAndItsChildrenAreHit) {
    Open("behind", 0, 0, 640, 480);
    TestGump* box = Open("box", 200, 200, 100, 100);
    auto* button = new TestGump("button", 10, 10, 20, 20);
    button->Link(box);
    Open("above", 0, 0, 100, 100);

    struct Case {
        const char* what;
        Gump* modal;
        int32_t x, y;
        const char* expected;
    };
    // The window opened last is in front, so at 50,50 "above" wins over "behind". The button
    // starts at 200 + 10 = 210 and is 20 wide, so 215 falls inside it, while 250 reaches only the
    // box.
    const Case cases[] = {
        {"no modal box: the front window", nullptr, 50, 50, "above"},
        {"no modal box: the window behind", nullptr, 400, 400, "behind"},
        {"modal: a window in front of it is not hit", box, 50, 50, "none"},
        {"modal: nor the one behind", box, 400, 400, "none"},
        {"modal: the box itself", box, 250, 250, "box"},
        {"modal: its child", box, 215, 215, "button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case leaves the box modal, which the check after the loop needs.
        TheWindowList().ModalGump = c.modal;
        // Either value of the last argument must give the same answer.
        EXPECT_EQ(NameOf(FindGumpAtPoint(c.x, c.y, nullptr, true)), c.expected);
        EXPECT_EQ(NameOf(FindGumpAtPoint(c.x, c.y, nullptr, false)), c.expected);
    }
    box->Close();
    // Checked without FlushClosedGumps: closing alone must clear the modal box.
    EXPECT_EQ(TheWindowList().ModalGump, nullptr) << "a closed modal box is forgotten";
}

TEST_F(GumpTest, OpenWaitingGumpMakesAModalBoxAtTheFront) {
    // An earlier window makes the front check mean something: the box has to go ahead of it.
    Open("window", 0, 0, 100, 100);
    Gump* box = OpenWaitingGump("Connecting...");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TheWindowList().ModalGump, box);
    EXPECT_EQ(GumpList().front, box);
    EXPECT_TRUE(box->Is(WaitingGump::kKind));
    EXPECT_FALSE(box->IsClosedByCloseAll());
}

TEST_F(GumpTest, AWaitingBoxClosesByItsButtonEnterOrEscapeAndGivesTheKeysBack) {
    struct Case {
        const char* what;
        void (*close)(Gump* box, TestGump* other);
        const char* focus;
    };
    const Case cases[] = {
        {"closed", [](Gump* box, TestGump*) { box->Close(); }, "entry"},
        // The press brings the button to the front, which takes the keys from the box first.
        {"by its button",
         [](Gump* box, TestGump*) {
             Gump* button = box->FirstChild();
             // A failed ASSERT returns from this lambda only, so the box would stay open and the
             // checks after the call would fail too.
             ASSERT_NE(button, nullptr);
             button->OnLButtonDown(1, 1);
             button->OnLButtonUp(1, 1);
         },
         "entry"},
        {"by Enter", [](Gump* box, TestGump*) { box->OnKey(KeyEnter); }, "entry"},
        {"by Escape", [](Gump* box, TestGump*) { box->OnKey(KeyEscape); }, "entry"},
        {"after another window took the keys",
         [](Gump* box, TestGump* other) {
             // The box no longer holds the keys when it closes, so it must not hand them back to
             // the entry.
             SetKeyboardFocus(other);
             box->Close();
         },
         "other"},
    };
    TestGump* window = Open("window", 0, 0, 200, 200);
    auto* entry = new TestGump("entry", 10, 10, 50, 20);
    entry->Link(window);
    TestGump* other = Open("other", 300, 0, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box returns the keys to whoever held them when it opened, so each case starts with
        // the entry as holder.
        SetKeyboardFocus(entry);
        Gump* box = OpenWaitingGump("Connecting...");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(KeyboardFocusGump(), box);
        c.close(box, other);
        FlushClosedGumps();
        EXPECT_EQ(TheWindowList().ModalGump, nullptr) << "the box is gone";
        EXPECT_EQ(NameOf(KeyboardFocusGump()), c.focus);
    }
}

// The hover label (the item properties beside the pointer) belongs to the window under the pointer:
// when that window closes, under the pointer or with the window it sits in, the label goes too.
TEST_F(GumpTest, AWindowClosedUnderThePointerTakesItsHoverLabelAlong) {
    struct Case {
        const char* what;
        const char* hovered;
        const char* closed;
        int hides;
    };
    const Case cases[] = {
        {"the hovered window closes", "window", "window", 1},
        {"the window of the hovered control closes", "control", "window", 1},
        {"another window closes", "window", "other", 0},
    };
    // Static, so that the hook's lambda can count without a capture.
    static int hides = 0;
    TheGameWindowKinds().hideItemProps = [] { ++hides; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGump* window = Open("window", 0, 0, 200, 200);
        auto* control = new TestGump("control", 10, 10, 50, 20);
        control->Link(window);
        TestGump* other = Open("other", 300, 0, 100, 100);
        TestGump* const all[] = {window, control, other};
        // The name must be one of the three windows, because the search result is dereferenced
        // unchecked.
        const auto named = [&all](const std::string& name) {
            return *std::find_if(std::begin(all), std::end(all),
                                 [&](TestGump* g) { return g->name == name; });
        };
        TheWindowList().HoveredGump = named(c.hovered);
        hides = 0;

        named(c.closed)->Close();
        EXPECT_EQ(hides, c.hides);
        // The hovered window is forgotten in exactly the cases that hide the label. Closing the
        // parent of the hovered control counts as one hide, not two.
        EXPECT_EQ(TheWindowList().HoveredGump.Get() == nullptr, c.hides != 0);

        // Closes what the case left open, so the next one starts with its own three windows. The
        // control is left to its parent, and IsClosed is asked before the flush, while the
        // pointers can still be used.
        for (TestGump* top : {window, other}) {
            if (!top->IsClosed()) {
                top->Close();
            }
        }
        FlushClosedGumps();
    }
}

} // namespace
