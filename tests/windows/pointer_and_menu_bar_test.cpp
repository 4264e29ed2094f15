/*
 * Checks the arrow that points at a world position and the menu bar with its row of buttons. The
 * arrow fixture puts a player into a running game session at a known place in the view; the menu
 * bar fixture builds on it, because some buttons send the player's serial and both windows are
 * drawn only inside the world. Arrow tests set a target, call Animate() and then read position and
 * art, while menu bar tests click a control and look at the sent bytes or search the gump list for
 * the window that opened.
 */
#include "chat/journal_window.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "net/account_session.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_openers.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "view/world_view_frame.h"
#include "windows/desktop/menu_bar_gump.h"
#include "windows/desktop/remembered_windows.h"
#include "windows/desktop/window_openers.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/help/context_help_gump.h"
#include "windows/maps/pointer_gump.h"
#include "windows/maps/radar_gump.h"
#include "world/game_session.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x00001001u;

// Stands for the world view window: the arrow keeps inside the view only while one exists.
class WorldViewStandIn : public Gump {
  public:
    WorldViewStandIn() : Gump(0, 0, nullptr, 1, 640, 480) { AddKind(GumpKind::GameAreaGump); }
};

class PointerArrow : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        ThePlayerSession().PlayerSerial = PlayerSerial;
        TheGameSession().Begin();
        // The player is created after the serial is set and the session has begun. Everything
        // below reads ThePlayer(), so a failure here ends the set-up and the test body does not
        // run.
        ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
        ThePlayer()->x = 1000;
        ThePlayer()->y = 1000;
        // The player near the view's middle.
        TheWorldModel().walk.anchorX = TheWorldModel().terrain.mapWidth * 22 - 200;
        // The 2000 is the player's x plus y, at 22 pixels a tile. The 200 and 150 taken off the
        // two anchors are half of the 400 by 300 view that the edge test installs, which places
        // the player in its middle.
        TheWorldModel().walk.anchorY = 2000 * 22 - 150;
    }
    void TearDown() override {
        // The offset is global and moves every screen position computed from it, so it is put back
        // before the base class tears down.
        TheDisplayGeometry().GameAreaOffset = {};
        BookWindowFixture::TearDown();
    }
};

TEST_F(PointerArrow, TheDirectionIsTheAngleInEighthsCountedFromUpAndRight) {
    struct Case {
        int dx, dy;
        int32_t direction;
    };
    // The number rises by one for each eighth of a turn, from (0, -10) as 1 round to (-10, 0) as
    // 7, and then wraps to 0. (1, -100) and (-1, -100) lie on either side of the first direction
    // and both give 1, so a direction covers the angles around it rather than starting at it.
    // (-10, -9) is slightly off the diagonal and still gives 0.
    const std::vector<Case> cases{
        {0, -10, 1},  {10, -10, 2}, {10, 0, 3},   {10, 10, 4},  {0, 10, 5},
        {-10, 10, 6}, {-10, 0, 7},  {-10, -9, 0}, {1, -100, 1}, {-1, -100, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointerArrowDirection(0, 0, c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
    }
}

TEST_F(PointerArrow, TheArrowStaysAtTheViewsEdgeWhenItsTargetIsOutside) {
    auto* view = new WorldViewStandIn();
    view->Link(nullptr);
    // With this offset and the view sizes set below, the view covers x 30 to 430 and y 40 to 340
    // on the screen. The arrow is placed by its top left corner, so at the right and bottom edges
    // its own width and height come off: 430 - width and 340 - height.
    TheDisplayGeometry().GameAreaOffset = {30, 40};
    TheViewGeometry().viewWidth = [] { return 400; };
    TheViewGeometry().viewHeight = [] { return 300; };
    OpenPointerGump(ThePlayer()->x, ThePlayer()->y, 1);
    PointerGump* arrow = PointerGump::Open();
    ASSERT_NE(arrow, nullptr);
    const int32_t width = arrow->Width(), height = arrow->Height();
    struct Case {
        const char* where;
        int dx, dy;
        bool left, right, top, bottom;
    };
    // The offsets are in world tiles, whose axes run diagonally on the screen. Lowering x and y
    // together moves the target straight up, and lowering x while raising y moves it left. A case
    // checks just the edge it is flagged for.
    const std::vector<Case> cases{
        {"far up", -500, -500, false, false, true, false},
        {"far down", 500, 500, false, false, false, true},
        {"far left", -500, 500, true, false, false, false},
        {"far right", 500, -500, false, true, false, false},
    };
    for (const Case& c : cases) {
        arrow->SetTarget(ThePlayer()->x + c.dx, ThePlayer()->y + c.dy);
        // SetTarget() is followed by Animate() before anything is read, since the step is what
        // moves the arrow and picks its art.
        arrow->Animate();
        if (c.left) {
            EXPECT_EQ(arrow->Left(), 30) << c.where;
        }
        if (c.right) {
            EXPECT_EQ(arrow->Left(), 30 + 400 - width) << c.where;
        }
        if (c.top) {
            EXPECT_EQ(arrow->Top(), 40) << c.where;
        }
        if (c.bottom) {
            EXPECT_EQ(arrow->Top(), 40 + 300 - height) << c.where;
        }
        // The art is the base number plus the direction from the player to the target in world
        // tiles, not to the place where the arrow was held back at the edge.
        EXPECT_EQ(arrow->ShownArt(),
                  PointerGump::BaseArt + PointerArrowDirection(ThePlayer()->x, ThePlayer()->y,
                                                               arrow->TargetX(), arrow->TargetY()))
            << c.where;
    }
    // A target inside the view puts the arrow on its screen point.
    arrow->SetTarget(ThePlayer()->x + 1, ThePlayer()->y);
    arrow->Animate();
    int32_t x = 0, y = 0;
    WorldToScreen(ThePlayer()->x + 1, ThePlayer()->y, x, y);
    // WorldToScreen() counts from the view's corner, so the view's offset of 30 and 40 is added
    // before limiting the point to the range the edge cases use.
    EXPECT_EQ(arrow->Left(), std::clamp(x + 30, 30, 30 + 400 - width));
    EXPECT_EQ(arrow->Top(), std::clamp(y + 40, 40, 40 + 300 - height));
}

TEST_F(PointerArrow, ItBlinksOnceInElevenStepsAndOutlivesCloseAll) {
    OpenPointerGump(5, 5, 2);
    PointerGump* arrow = PointerGump::Open();
    ASSERT_NE(arrow, nullptr);
    std::vector<int> blinks;
    // Counting from the first step after opening, the blink falls on steps 11, 22 and 33; three
    // full rounds show that the counter starts over.
    for (int step = 1; step <= 33; ++step) {
        arrow->Animate();
        if (arrow->BlinkedLastStep()) {
            blinks.push_back(step);
        }
    }
    EXPECT_EQ(blinks, (std::vector<int>{11, 22, 33}));
    EXPECT_FALSE(arrow->IsClosedByCloseAll());
    // Opening again while an arrow exists gives that same arrow the new target instead of making a
    // second one.
    OpenPointerGump(9, 9, 1);
    EXPECT_EQ(PointerGump::Open(), arrow) << "one arrow at a time";
    EXPECT_EQ(arrow->TargetX(), 9);
}

TEST_F(PointerArrow, TheRememberedArrowReadsEmptyOnceItClosed) {
    OpenPointerGump(5, 5, 1);
    PointerGump* arrow = PointerGump::Open();
    ASSERT_NE(arrow, nullptr);
    // A link kept from before the close, as a window that looked the arrow up might keep one.
    const Weak<PointerGump> kept = TheRememberedWindows().pointer;
    // Closing and destroying are two steps. After Close() the lookup already ignores the arrow,
    // and after FlushClosedGumps() the object is gone, so the weak link copied beforehand must
    // read null rather than dangle.
    arrow->Close();
    EXPECT_EQ(PointerGump::Open(), nullptr) << "closed is no longer the open one";
    FlushClosedGumps();
    EXPECT_EQ(kept.Get(), nullptr) << "the window is gone, and the link says so";
}

class MenuBar : public PointerArrow {
  protected:
    // The hooks go in after the player and session exist. The button test then finds real windows
    // in the gump list.
    void SetUp() override {
        PointerArrow::SetUp();
        InstallWindowsHooks();
    }
    // Link() puts the bar into the gump list, and the tests never delete it themselves. From then
    // on the window list's own menu bar link returns it as well.
    MenuBarGump* Make() {
        auto* bar = new MenuBarGump();
        bar->Link(nullptr);
        return bar;
    }
    static void Click(Gump* control) {
        control->OnLButtonDown(1, 1);
        control->OnLButtonUp(1, 1);
    }
};

TEST_F(MenuBar, TheButtonsStandSideBySideAndEachDoesItsPart) {
    // The pack is worn before the bar is clicked because the third button addresses it by serial:
    // 0x40000077 appears as the last four bytes of that button's packet.
    DynamicObject* pack = NewDynamicObject(0x40000077u, 0x0E75, 0);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(pack, ThePlayer(), 21));
    MenuBarGump* bar = Make();
    EXPECT_EQ(TheWindowList().TheMenuBarGump.Get(), bar);
    // The first button starts at 30, right behind the part that remains when the bar is collapsed,
    // and the others follow without gaps. The fifth, for example, starts at 30 + 69 + 3 * 78 = 333
    // and the sixth one narrow width later, at 402.
    const int32_t a = 69, b = 78; // the demo widths of arts 2443 and 2445
    struct Case {
        int32_t x;
        std::vector<uint8_t> sent;
        // A stub the button calls, or the window it opens ("radar", "context help").
        std::string stub;
    };
    // The help button asks the server for help: kind 0 and no text.
    std::vector<uint8_t> helpRequest(258, 0);
    helpRequest[0] = 0x9B;
    // The chat button asks to open the chat: 0xB5 with an empty name.
    std::vector<uint8_t> openChat(64, 0);
    openChat[0] = 0xB5;
    // The second button sends the player's serial with the top bit set, 0x80001001. The fourth has
    // neither a packet nor a name here; its window is looked for after the loop.
    const std::vector<Case> cases{
        {30, {}, "radar"},
        {30 + a, {0x06, 0x80, 0x00, 0x10, 0x01}, ""},
        {30 + a + b, {0x06, 0x40, 0x00, 0x00, 0x77}, ""},
        {30 + a + 2 * b, {}, ""},
        {30 + a + 3 * b, {0x34, 0xED, 0xED, 0xED, 0xED, 0x05, 0x00, 0x00, 0x10, 0x01}, ""},
        {30 + 2 * a + 3 * b, openChat, ""},
        {30 + 3 * a + 3 * b, helpRequest, ""},
        {30 + 4 * a + 3 * b, {}, "context help"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ClearSent();
        StubCalls().clear();
        EXPECT_EQ(bar->ButtonAt(i)->Left(), c.x) << i;
        Click(bar->ButtonAt(i));
        EXPECT_EQ(Sent(), c.sent) << i;
        if (c.stub == "radar" || c.stub == "context help") {
            bool open = false;
            // Windows opened by earlier clicks are still in the list, so the whole list is
            // searched for the kind instead of looking at the front.
            for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
                open = open ||
                       (c.stub == "radar" ? gump->Is(RadarGump::kKind) : gump->Is(ContextHelpGump::kKind));
            }
            EXPECT_TRUE(open) << c.stub;
        } else if (!c.stub.empty()) {
            EXPECT_NE(std::find(StubCalls().begin(), StubCalls().end(), c.stub), StubCalls().end()) << i;
        }
    }
    EXPECT_EQ(MenuBarGump::HelpButton(), bar->ButtonAt(7));
    bool journal = false;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        journal = journal || gump->Is(TextGump::kKind);
    }
    EXPECT_TRUE(journal) << "the fourth button opens the journal";
    RequestGuildWindow();
    // The last click, on the context help button, sent nothing after the buffer was cleared, so
    // this packet stands alone. Its length field 0x0014 matches the twenty bytes, and the player's
    // serial follows it.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xD7, 0x00, 0x14, 0x00, 0x00, 0x10, 0x01, 0x00, 0x28, 0x00,
                                            0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}));
}

TEST_F(MenuBar, CollapsedOnlyTheToggleIsThereAndTheRightButtonDeletesTheBar) {
    MenuBarGump* bar = Make();
    EXPECT_EQ(bar->ChildAtPoint(35, 10, nullptr), bar->ButtonAt(0));
    // Collapsing has to take the buttons out of hit testing as well as hide them: the point (35,
    // 10) found the first button before and must not find it now. A second click brings them back.
    Click(bar->CollapseToggle());
    EXPECT_FALSE(bar->IsExpanded());
    EXPECT_EQ(bar->CurrentLayer(), 1);
    EXPECT_FALSE(bar->ButtonAt(0)->IsVisible());
    EXPECT_NE(bar->ChildAtPoint(35, 10, nullptr), bar->ButtonAt(0));
    EXPECT_FALSE(bar->HitTest(100, 10)) << "the collapsed bar is 30 pixels wide";
    Click(bar->CollapseToggle());
    EXPECT_TRUE(bar->ButtonAt(0)->IsVisible());

    bar->OnRButtonUp(5, 5);
    EXPECT_TRUE(bar->IsClosed());
    // The window list's link and the static help button lookup both read null right after the
    // close, without a flush, so code asking for them cannot reach a closed bar.
    EXPECT_EQ(TheWindowList().TheMenuBarGump.Get(), nullptr);
    EXPECT_EQ(MenuBarGump::HelpButton(), nullptr);
}

TEST_F(MenuBar, OutsideTheWorldTheBarAndTheArrowAreNotDrawn) {
    MenuBarGump* bar = Make();
    OpenPointerGump(ThePlayer()->x, ThePlayer()->y, 1);
    Image16 screen;
    screen.width = 640;
    screen.height = 480;
    screen.pixels.assign(640 * 480, 0);
    // Wipes the screen before drawing, so the count covers this call alone. It is the number of
    // nonzero pixels from the bar and the arrow together.
    const auto drawn = [&] {
        std::fill(screen.pixels.begin(), screen.pixels.end(), uint16_t{0});
        Painter painter(screen.View());
        bar->Draw(painter);
        PointerGump::Open()->Draw(painter);
        return std::count_if(screen.pixels.begin(), screen.pixels.end(), [](uint16_t p) { return p != 0; });
    };
    TheGameSession().End();
    // Visibility is read after a draw in both halves. Ending the session must leave the screen
    // empty and the bar hidden, and beginning it again must bring both back without making a new
    // bar.
    EXPECT_EQ(drawn(), 0);
    EXPECT_FALSE(bar->IsVisible());
    TheGameSession().Begin();
    EXPECT_GT(drawn(), 0);
    EXPECT_TRUE(bar->IsVisible());
}

} // namespace
