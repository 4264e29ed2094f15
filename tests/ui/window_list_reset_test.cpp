/*
 * Checks that ResetProcessState frees the windows left over and puts the window state back to its
 * starting values. CountedGump writes its name to Freed on destruction and then calls the hook in
 * GoneWindowHooks, so the tests see both how often a window was freed and whether the hook table
 * was still filled at that moment. Windows therefore have to go before the hook tables are
 * emptied. Freed and HookCalls are plain statics that outlive the reset, so SetUp clears them.
 */
#include "core/hook_tables.h"
#include "display/save_buffer.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/gump_positions.h"
#include "ui/icon_slots.h"
#include "ui/window_list_state.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using uitest::GumpTest;
using uitest::TestGump;

// What a window's destructor may call on its way out.
struct GoneWindowHooks {
    void (*windowGone)(const std::string& name) = nullptr;
};

GoneWindowHooks& TheGoneWindowHooks() {
    return HookTable<GoneWindowHooks>();
}

std::vector<std::string>& Freed() {
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string>& HookCalls() {
    static std::vector<std::string> names;
    return names;
}

// A test window that notes its own destruction and tells a hook about it, as real windows do.
class CountedGump : public TestGump {
  public:
    CountedGump(std::string name, int32_t x, int32_t y) : TestGump(std::move(name), x, y, 40, 30) {}
    ~CountedGump() override {
        Freed().push_back(name);
        // The table is read at destruction time, so a hook emptied too early shows up as a name
        // missing from HookCalls.
        if (auto gone = TheGoneWindowHooks().windowGone) {
            gone(name);
        }
    }
};

CountedGump* OpenCounted(const std::string& name, Gump* parent = nullptr) {
    auto* gump = new CountedGump(name, 10, 10);
    // Linking hands the window over to the list or to its parent; the tests do not delete it
    // themselves.
    gump->Link(parent);
    return gump;
}

// A feature's state that closes the window it remembers when the process state is reset.
struct ClosingFeatureState {
    Weak<Gump> window;
    void Reset() {
        // The handle gives null once the window is freed, so this works whether the windows go
        // before or after this state is reset.
        if (Gump* open = window.Get()) {
            open->Close();
        }
        window.Reset();
    }
};

class WindowListReset : public GumpTest {
  protected:
    void SetUp() override {
        GumpTest::SetUp();
        Freed().clear();
        HookCalls().clear();
    }
};

TEST_F(WindowListReset, FreesEveryWindowLeftOpenWithItsChildrenAndTheClosedOnes) {
    TheGoneWindowHooks().windowGone = [](const std::string& name) { HookCalls().push_back(name); };
    CountedGump* top = OpenCounted("top");
    CountedGump* child = OpenCounted("child", top);
    OpenCounted("grandchild", child);
    OpenCounted("second", top);
    OpenCounted("other");
    CountedGump* closed = OpenCounted("closed");
    OpenCounted("closed child", closed);
    closed->Close();
    ASSERT_EQ(GumpList().closed.size(), 2u) << "a closed window and its child wait for the flush";
    ASSERT_TRUE(Freed().empty());

    const Weak<Gump> topHandle(top);
    const Weak<Gump> childHandle(child);
    // Values unlike the starting ones, so that the checks below can tell a reset from a field that
    // was never touched.
    TheWindowList().ModalGump = top;
    TheWindowList().KeyboardFocus = child;
    TheWindowList().NextContainerPosition = {200, 300};
    TheWindowList().SaveUnderList.push_back(SaveUnderEntry{});

    ResetProcessState();

    std::vector<std::string> freed = Freed();
    // Sorted because the order of freeing is not part of the check; a window freed twice would
    // appear twice.
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, (std::vector<std::string>{"child", "closed", "closed child", "grandchild", "other",
                                               "second", "top"}))
        << "each window freed once";
    std::vector<std::string> told = HookCalls();
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, freed) << "the hooks a window calls on its way out are still there while it goes";
    EXPECT_EQ(TheGoneWindowHooks().windowGone, nullptr) << "and are emptied afterwards";

    EXPECT_EQ(topHandle.Get(), nullptr);
    EXPECT_EQ(childHandle.Get(), nullptr);
    const WindowListState& windows = TheWindowList();
    EXPECT_EQ(windows.gumps.front, nullptr);
    EXPECT_EQ(windows.gumps.back, nullptr);
    EXPECT_TRUE(windows.gumps.closed.empty());
    EXPECT_EQ(windows.ModalGump.Get(), nullptr);
    EXPECT_EQ(windows.KeyboardFocus.Get(), nullptr);
    EXPECT_TRUE(windows.SaveUnderList.empty());
    EXPECT_EQ(windows.NextContainerPosition.x, 16);
    EXPECT_EQ(windows.NextContainerPosition.y, 16);
}

TEST_F(WindowListReset, AFeatureThatClosesItsWindowOnResetFreesItOnce) {
    CountedGump* remembered = OpenCounted("remembered");
    OpenCounted("inner", remembered);
    // The reset runs this object's Reset, which closes a window that the list's own cleanup has to
    // free as well. Inner goes with its parent.
    ContextObject<ClosingFeatureState>().window = remembered;

    ResetProcessState();

    std::vector<std::string> freed = Freed();
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, (std::vector<std::string>{"inner", "remembered"}));
    EXPECT_EQ(ContextObject<ClosingFeatureState>().window.Get(), nullptr);
    EXPECT_EQ(GumpList().front, nullptr);
    EXPECT_TRUE(GumpList().closed.empty());
}

TEST_F(WindowListReset, GivesWhatTheProgramStartsWith) {
    int32_t x = 0, y = 0;
    testkit::SetDisplayGeometry({640, 480});
    // Without a slot taken first, the empty table below would prove nothing.
    ASSERT_TRUE(AllocateIconSlot(x, y));
    RememberGumpPosition(77, 5, 6);
    SaveBuffer().clear();
    TheWindowList().DrawingContextMissing = false;

    ResetProcessState();

    EXPECT_TRUE(IconSlotTable().empty());
    GetRememberedGumpPosition(77, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(SaveBuffer().size(), 640u * 480u) << "the first screen's save buffer, as InitGumps gives";
    EXPECT_TRUE(TheWindowList().DrawingContextMissing);
}

} // namespace
