#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/gump_ids.h"
#include "ui/gump_openers.h"
#include "ui/menu_bar_clearance.h"
#include "ui/window_list_state.h"

namespace {

using uitest::GumpTest;
using uitest::TestGump;

// A bar of 610 x 27 at the top-left corner: expanded it shows all of layer 0, collapsed only the 30
// columns of layer 1.
class BarStandIn : public Gump {
  public:
    BarStandIn() : Gump(0, 0, nullptr, 2, 610, 27) {
        CreateLayerPicture(0);
        CreateLayerPicture(1, 30, 27);
        // PlaceBelowMenuBar is given only the window to move, so the bar has to be registered here
        // to be found.
        TheWindowList().TheMenuBarGump = this;
    }
    void Collapse() { SetCurrentLayer(1); }
};

class MenuBarClearance : public GumpTest {
  protected:
    void SetUp() override {
        GumpTest::SetUp();
        testkit::SetDisplayGeometry({640, 480});
    }
};

TEST_F(MenuBarClearance, AWindowOpenedUnderTheBarMovesJustBelowIt) {
    struct Case {
        const char* what;
        int32_t x, y, width, height;
        bool collapsed, hidden;
        int32_t expectedY;
    };
    // The bar covers columns 0 to 609 and rows 0 to 26. A window at y 26 still shares a row with
    // it and moves to 27, while one at x 610 shares no column and stays at 0. Collapsed, the bar
    // leaves x 100 free but still covers x 10.
    const Case cases[] = {
        {"at the top-left corner", 0, 0, 200, 100, false, false, 27},
        {"at the right edge, under the bar's end", 378, 0, 262, 290, false, false, 27},
        {"its top row under the bar", 100, 26, 50, 50, false, false, 27},
        {"already below the bar", 100, 27, 50, 50, false, false, 27},
        {"right of the bar", 610, 0, 30, 30, false, false, 0},
        {"beside the collapsed bar", 100, 0, 50, 50, true, false, 0},
        {"under the collapsed bar", 10, 0, 50, 50, true, false, 27},
        {"with the bar hidden (the login screens)", 0, 0, 200, 100, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bar = new BarStandIn();
        bar->Link(nullptr);
        if (c.collapsed) {
            bar->Collapse();
        }
        bar->SetVisible(!c.hidden);
        TestGump* window = Open("window", c.x, c.y, c.width, c.height);
        PlaceBelowMenuBar(*window);
        EXPECT_EQ(TestGump::Point(window->Left(), window->Top()), TestGump::Point(c.x, c.expectedY));
        PlaceBelowMenuBar(*bar);
        EXPECT_EQ(bar->Top(), 0) << "the bar itself stays";
        // Ends only because Close takes the gump out of the list at once; an emptied list keeps
        // this case's bar away from the next.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
    }
    TestGump* alone = Open("alone", 0, 0, 50, 50);
    PlaceBelowMenuBar(*alone);
    EXPECT_EQ(alone->Top(), 0) << "no bar, nothing to keep clear of";
}

// The first icon slot lies under the bar's corner button, expanded or collapsed: a window minimised
// there shows just below the bar, and comes back there when minimised again.
TEST_F(MenuBarClearance, AWindowMinimisedUnderTheBarShowsBelowIt) {
    TheOptionValues().autoArrangeMinimized = true;
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "collapsed bar" : "expanded bar");
        auto* bar = new BarStandIn();
        bar->Link(nullptr);
        if (collapsed) {
            bar->Collapse();
        }
        TestGump* window = Open("window", 300, 300, 50, 50);
        window->Minimize();
        // The icon slot's x of 16 is within the 30 columns of the collapsed bar too, so both bar
        // states give the same place.
        EXPECT_EQ(TestGump::Point(window->Left(), window->Top()), "16,27");
        // Moving the icon below the bar must not overwrite the window's own position, which is
        // what Restore goes back to.
        window->Restore();
        EXPECT_EQ(TestGump::Point(window->Left(), window->Top()), "300,300");
        window->Minimize();
        EXPECT_EQ(TestGump::Point(window->Left(), window->Top()), "16,27");
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
    }
}

TEST_F(MenuBarClearance, WindowsOpenedByIdOpenBelowTheBarButTheAmountPickerStaysAtThePointer) {
    auto* bar = new BarStandIn();
    bar->Link(nullptr);
    constexpr int32_t BookLikeId = 20001;
    RegisterGumpOpener(BookLikeId,
                       [](const GumpOpening&) -> Gump* { return new TestGump("opened", 0, 0, 300, 200); });
    // The picker's y of 5 is under the bar as well, so only its id spares it from the move to 27.
    RegisterGumpOpener(StackGumpId,
                       [](const GumpOpening&) -> Gump* { return new TestGump("picker", 40, 5, 60, 40); });
    Gump* opened = OpenGumpById(nullptr, BookLikeId, nullptr, false);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Top(), 27);
    Gump* picker = OpenGumpById(nullptr, StackGumpId, nullptr, false);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Top(), 5);
}

} // namespace
