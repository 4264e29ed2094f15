/*
 * Exercises the mahjong table's window with its panel, log and dice, from seat labels and dragging
 * to seat picks, closing and the drawn pixels. A test opens a table with the player's seat state
 * as the argument (1 controls the table, 2 is seated without control, 0 has no seat), changes the
 * model or feeds mouse events to a part, then reads the window or the requests it sent. Windows
 * are closed and then flushed before a test looks at what is left. Hooks and recorders are static
 * and outlive a test, so the tests reset them by hand.
 */
#include "chat/journal.h"
#include "core/call_hook.h"
#include "display/cursor.h"
#include "display/cursor_state.h"
#include "display/main_window_requests.h"
#include "gfx/painter.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_dice_gump.h"
#include "mahjong/mahjong_hooks_install.h"
#include "mahjong/mahjong_panel_gump.h"
#include "mahjong/mahjong_text_gump.h"
#include "testkit/display_geometry_setup.h"
#include "tests/mahjong/mahjong_window_fixture.h"
#include "ui/button.h"
#include "ui/targeting.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_list_arrived.h"
#include "world/game_session.h"
#include "world/game_window_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace mahjongtest;
using MahjongTable = MahjongWindowFixture;

// Serves both as the height of the bar the drag test makes and as the top edge it expects, so the
// two cannot drift apart.
constexpr int32_t MenuBarHeight = 27;

// The state follows the same scale as OpenTable's argument: 1 controls, 2 is seated, and 0 counts
// as nobody there.
MahjongSeat SeatOf(uint32_t serial, uint8_t state, uint8_t number, const std::string& name,
                   uint8_t nameFlags = 0) {
    MahjongSeat seat;
    seat.serial = serial;
    seat.state = state;
    seat.seatNumber = number;
    // The field is unsigned, so this wraps to 4294967271. The labels below expect "-25", which
    // holds only while the label reads the score as a signed number.
    seat.score = static_cast<uint32_t>(-25);
    seat.name = name;
    seat.nameFlags = nameFlags;
    return seat;
}

// Each case puts one more seat at the table and reads the label of board seat 0. The player sits
// at seat 1, so the first case, whose extra seat is number 2, leaves seat 0 without anybody. The
// second has the right number but serial 0, which counts as empty whatever its state and name say.
TEST_F(MahjongTable, TheSeatLabelsShowWhatThePlayerMaySee) {
    struct Case {
        const char* edge;
        bool seated;
        uint8_t options;
        MahjongSeat other;
        std::u16string score, name;
        uint16_t colour;
    };
    const std::vector<Case> cases{
        {"nobody at the left", false, 0, SeatOf(9, 0, 2, "Gone"), u"----", u"[---]",
         MahjongBoardGump::PlainColour},
        {"an empty seat", false, 0, SeatOf(0, 2, 0, "Nobody"), u"----", u"[---]",
         MahjongBoardGump::PlainColour},
        {"another's score is hidden", true, 0, SeatOf(9, 2, 0, "Ann"), u"----", u"Ann",
         MahjongBoardGump::PlainColour},
        {"until the table shows all", true, 1, SeatOf(9, 2, 0, "Ann"), u"-25", u"Ann",
         MahjongBoardGump::PlainColour},
        {"the controller in yellow", false, 1, SeatOf(9, 1, 0, "Bo"), u"-25", u"Bo",
         MahjongBoardGump::ControllerColour},
        {"bracketed name", false, 0, SeatOf(9, 2, 0, "Cy", 1), u"----", u"[Cy]",
         MahjongBoardGump::PlainColour},
        {"bracketed empty name", false, 0, SeatOf(9, 2, 0, "", 1), u"----", u"[???]",
         MahjongBoardGump::PlainColour},
        {"empty name", false, 0, SeatOf(9, 2, 0, ""), u"----", u"???", MahjongBoardGump::PlainColour},
    };
    for (const Case& c : cases) {
        // A fresh table for each case, because seats and options set by one case would otherwise
        // show in the next.
        MahjongBoardGump& window = OpenTable(c.seated ? 2 : 0);
        window.Game()->AddSeat(c.other);
        window.Game()->SetOptions(c.options);
        const MahjongSeatLabel label = window.LabelOf(0);
        EXPECT_EQ(label.score, c.score) << c.edge;
        EXPECT_EQ(label.name, c.name) << c.edge;
        EXPECT_EQ(label.nameColour, c.colour) << c.edge;
        // The player's own score shows even with options 0, where another's is hidden. Without a
        // seat there is no own score, so the label falls back to dashes.
        EXPECT_EQ(window.LabelOf(1).score, c.seated ? u"0" : u"----") << c.edge << ": the player's own score";
        CloseMahjongWindow();
        FlushClosedGumps();
    }
}

// Visibility and place are read only after Animate, which is where the panel catches up with the
// model and with the table. State 2 keeps it hidden, and the change to state 1 brings it out.
TEST_F(MahjongTable, ThePanelStandsBesideTheTableForTheControllerOnly) {
    MahjongBoardGump& window = OpenTable(2);
    MahjongBoardAreaGump& panel = *window.Panel();
    panel.Animate();
    EXPECT_FALSE(panel.IsVisible());
    window.Game()->SetSeat(SeatOf(PlayerSerial, 1, 1, "Me"));
    window.MoveBy(10, 20, false);
    panel.Animate();
    EXPECT_TRUE(panel.IsVisible());
    // The table is 670 wide, so the panel starts at the first column past its right edge, also
    // after the move by (10, 20).
    EXPECT_EQ(panel.Left(), window.Left() + 670);
    EXPECT_EQ(panel.Top(), window.Top());

    // Setting the box does not by itself stand for a click, so the change is reported to the panel
    // by hand, as the control would do.
    panel.ScoresOption()->SetChecked(true);
    panel.OnChildChanged(panel.ScoresOption());
    panel.SecondOption()->SetChecked(true);
    panel.OnChildChanged(panel.SecondOption());
    // The two boxes are separate bits: scores gives 1, the second option gives 2, together 3. The
    // second change must keep the first bit.
    EXPECT_EQ(window.Game()->GetOptions(), 3);
    // Each tick sends its own options request, so two ticks give two.
    EXPECT_EQ(SentRequests(), (std::vector<uint16_t>{0x11, 0x11}));
}

// However the table is dragged upward (by the cloth, the log or the panel), it stops just below the
// menu bar, where its top edge and the bar's buttons both stay in reach; sideways it moves freely.
TEST_F(MahjongTable, ADraggedTableStopsBelowTheMenuBar) {
    struct Case {
        const char* what;
        int32_t dx, dy;
        int32_t expectedLeft, expectedTop;
    };
    // The table starts at (5, 32). Up 30 would put the top at 2 and up 25 at 7, and both stop at
    // 27, while the left edge still takes its full 40 to reach 45. Down 10 meets no limit and ends
    // at 42.
    const Case cases[] = {
        {"up past the bar", 0, -30, 5, MenuBarHeight},
        {"up and to the right", 40, -25, 45, MenuBarHeight},
        {"down, away from the bar", 0, 10, 5, 42},
    };
    // Where each part of the table is taken hold of, in its own coordinates.
    struct Grip {
        const char* what;
        // Finds the part in a table opened later, since every round makes a new window.
        Gump& (*part)(MahjongBoardGump& window);
        int32_t x, y;
    };
    const Grip grips[] = {
        {"by the cloth", [](MahjongBoardGump& window) -> Gump& { return window; }, 600, 90},
        {"by the log", [](MahjongBoardGump& window) -> Gump& { return *window.Log(); }, 100, 100},
        {"by the panel", [](MahjongBoardGump& window) -> Gump& { return *window.Panel(); }, 50, 300},
    };
    for (const Grip& grip : grips) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(grip.what) + ", " + c.what);
            testkit::SetDisplayGeometry({900, 720});
            // The bar is linked and registered before the table opens, so the table meets it from
            // its first moment.
            auto* bar = new Gump(0, 0, nullptr, 1, 610, MenuBarHeight);
            bar->CreateLayerPicture(0);
            bar->Link(nullptr);
            TheWindowList().TheMenuBarGump = bar;
            MahjongBoardGump& window = OpenTable(1);
            // The expected places are worked out from this start, so a different one ends the test
            // here instead of failing as a wrong limit.
            ASSERT_EQ(window.Top(), 32);
            Gump& part = grip.part(window);
            // The press fixes the grip and the drag moves the pointer from it by (dx, dy). All
            // three events use the part's own coordinates, and whichever part is held, the table's
            // position is what gets checked.
            part.OnLButtonDown(grip.x, grip.y);
            part.OnMouseDrag(grip.x + c.dx, grip.y + c.dy);
            part.OnLButtonUp(grip.x + c.dx, grip.y + c.dy);
            EXPECT_EQ(window.Left(), c.expectedLeft);
            EXPECT_EQ(window.Top(), c.expectedTop);
            CloseMahjongWindow();
            bar->Close();
            FlushClosedGumps();
        }
    }
}

// The table is 670 pixels square at (5, 32), taller and wider than the program's smallest game area
// (640 x 480): opening it asks for room for it and the panel docked at its right edge.
TEST_F(MahjongTable, OpeningTheTableAsksForRoomForItAndItsPanel) {
    // Static because the hook is a lambda without a capture and can reach only such storage. It is
    // cleared next, since it would keep its entries if the test ran again in the same process.
    static std::vector<Size> asked;
    asked.clear();
    // Set before the table opens, because the request is made during the opening.
    TheMainWindowRequests().needsRoom = [](Size size) { asked.push_back(size); };
    MahjongBoardGump& window = OpenTable(2);
    // Cleared at once, so that no later table calls into this test's recorder.
    TheMainWindowRequests().needsRoom = nullptr;
    EXPECT_EQ(window.Left(), 5);
    EXPECT_EQ(window.Top(), 32);
    EXPECT_EQ(window.Width(), 670);
    EXPECT_EQ(window.Height(), 670);
    EXPECT_EQ(window.Panel()->Width(), 100) << "the fixture's panel art";
    // One request of 775 x 702, measured from the game area's corner, so the table's offset of (5,
    // 32) is part of it. The panel's 100 pixels count although state 2 keeps the panel hidden: the
    // player may get control later.
    EXPECT_EQ(asked, (std::vector<Size>{{5 + 670 + 100, 32 + 670}}));
}

// The shell's side of targeting as the panel's seat pick meets it: one waiting callback, which a
// pick or a cancel hands the answer to and which a dropped targeting forgets.
struct FakeTargeting {
    // Stays -1 until a targeting begins, so a test can tell "none started" from any kind passed
    // in.
    static inline int32_t kind = -1;
    // Null means no pick is waiting. Beginning another targeting overwrites it without answering
    // the earlier callback.
    static inline void (*waiting)(bool, uint32_t) = nullptr;
    // Counts only targetings dropped outright. Picks and cancels go through Answer and leave it
    // alone.
    static inline int32_t drops = 0;

    // Resets the static state as well as setting the hooks, so a callback left by an earlier round
    // cannot be answered in this one.
    static void Install() {
        kind = -1;
        waiting = nullptr;
        drops = 0;
        ThePlayerSession().TargetingActive = false;
        Targeting& hooks = TheTargeting();
        hooks.beginTargeting = [](int32_t targetKind, void (*callback)(bool, uint32_t)) {
            kind = targetKind;
            waiting = callback;
            ThePlayerSession().TargetingActive = true;
        };
        hooks.giveObjectToTargetCallback = [](uint32_t serial) { return Answer(true, serial); };
        hooks.dropTargeting = [] {
            ++drops;
            waiting = nullptr;
            ThePlayerSession().TargetingActive = false;
        };
    }
    // A pick passes true with the serial, a cancel false. The callback is taken out before it is
    // called, so one targeting is answered at most once, and a further call finds null and returns
    // false. The active flag drops only after the callback has run.
    static bool Answer(bool picked, uint32_t serial) {
        auto callback = std::exchange(waiting, nullptr);
        if (callback == nullptr) {
            return false;
        }
        callback(picked, serial);
        ThePlayerSession().TargetingActive = false;
        return true;
    }
};

// The panel's command button whose top is at y.
Button* PanelCommand(MahjongBoardGump& window, int32_t y) {
    // Looks at the panel's direct children only and skips those that are not buttons. The result
    // is null when no button has that top, and Press does not check for it, so y must be the top
    // of an existing one: here 160 or 200.
    for (Gump* child = window.Panel()->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (auto* button = gump_cast<Button>(child); button != nullptr && child->Top() == y) {
            return button;
        }
    }
    return nullptr;
}

// Press and release fall on the same point, which makes them one click.
void Press(Button* button) {
    button->OnLButtonDown(1, 1);
    button->OnLButtonUp(1, 1);
}

// A release on the table with the pointer over the point (x, y) of it.
void ReleaseOnTable(MahjongBoardGump& window, int32_t x, int32_t y) {
    // The cursor state holds screen coordinates while the two events take the table's own, and
    // both must name the same point. On a table at (5, 32), the point (160, 300) puts the pointer
    // at (165, 332).
    const Rect board = window.ScreenRect();
    TheCursorState().imageX = board.left + x;
    TheCursorState().imageY = board.top + y;
    window.OnLButtonDown(x, y);
    window.OnLButtonUp(x, y);
}

// However the table closes (the player leaves, the server closes it, another table replaces it),
// the room it asked for is given back once, before a next table asks again.
TEST_F(MahjongTable, ClosingTheTableGivesItsRoomBack) {
    static std::vector<std::string> told;
    told.clear();
    TheMainWindowRequests().needsRoom = [](Size) { told.push_back("needs"); };
    TheMainWindowRequests().roomNoLongerNeeded = [] { told.push_back("given back"); };
    OpenTable(1);
    // The first table gives "needs" and "given back", the second "needs". Replacing it must add
    // "given back" before the new table's "needs", which makes five entries in that order.
    CloseMahjongWindow();
    FlushClosedGumps();
    OpenTable(1);
    ReopenMahjongWindow(TableSerial + 1);
    FlushClosedGumps();
    // Cleared while the last table is still open, so its later closing calls neither hook.
    TheMainWindowRequests() = {};
    EXPECT_EQ(told, (std::vector<std::string>{"needs", "given back", "needs", "given back", "needs"}));
}

TEST_F(MahjongTable, ASeatCommandTargetsAndGoesToTheSideClickedNext) {
    struct Case {
        int32_t button;
        int32_t x, y;
        std::vector<uint8_t> sent;
    };
    // The button at 200 sends 0x10 and the one at 160 sends 0x0F, followed by the seat whose side
    // was clicked: left 0, right 2, top 3. Nothing goes for the outer strip at (10, 300), for the
    // player's own side at (300, 600) or for the centre at (335, 335).
    for (const Case& c : std::vector<Case>{{200, 160, 300, {0x10, 0}},
                                           {160, 100, 300, {0x0F, 0}},
                                           {200, 500, 300, {0x10, 2}},
                                           {200, 300, 160, {0x10, 3}},
                                           {200, 10, 300, {}},
                                           {160, 300, 600, {}},
                                           {200, 335, 335, {}}}) {
        FakeTargeting::Install();
        MahjongBoardGump& window = OpenTable(1);
        Press(PanelCommand(window, c.button));
        EXPECT_EQ(FakeTargeting::kind, MahjongBoardGump::SeatPickTargetKind) << c.x << "," << c.y;
        EXPECT_TRUE(ThePlayerSession().TargetingActive) << "the target cursor shows";
        EXPECT_TRUE(Sent().empty()) << "nothing goes before the pick";

        ReleaseOnTable(window, c.x, c.y);
        const std::vector<uint8_t> sent = Sent();
        // Byte 8 is the low byte of the request number and the last byte is its only field, the
        // seat. With nothing sent the pair stays empty, so byte 8 is not read from an empty
        // packet.
        const std::vector<uint8_t> commandAndSeat =
            sent.empty() ? std::vector<uint8_t>{} : std::vector<uint8_t>{sent[8], sent.back()};
        EXPECT_EQ(commandAndSeat, c.sent) << c.x << "," << c.y;
        EXPECT_FALSE(ThePlayerSession().TargetingActive) << "the pick ends the targeting";
        CloseMahjongWindow();
        FlushClosedGumps();
    }
}

TEST_F(MahjongTable, AForgottenSeatPickNeverSendsLater) {
    FakeTargeting::Install();
    MahjongBoardGump& window = OpenTable(1);

    // Cancelled (a click on bare ground, Escape): nothing goes, and the next click on a side is a
    // plain click.
    Press(PanelCommand(window, 160));
    // Shows that a pick really is waiting. Without this the silence checked below would prove
    // nothing.
    ASSERT_NE(FakeTargeting::waiting, nullptr);
    // The pointer rests on the left side, where a real pick sends seat 0. A cancel that went by
    // the pointer alone would therefore send a command and be noticed.
    TheCursorState().imageX = window.ScreenRect().left + 160;
    TheCursorState().imageY = window.ScreenRect().top + 300;
    FakeTargeting::Answer(false, 0);
    ReleaseOnTable(window, 160, 300);
    EXPECT_TRUE(Sent().empty());

    // The player lost control of the table while the pick waited.
    Press(PanelCommand(window, 200));
    ASSERT_NE(FakeTargeting::waiting, nullptr);
    // A copy of the seat is changed and handed back through SetSeat, which replaces the seat of
    // that number. The same copy restores control further down.
    MahjongSeat seat = *window.Game()->FindLocalSeat();
    seat.state = 2;
    window.Game()->SetSeat(seat);
    // The release uses up the waiting callback, but control is judged again at the pick and not
    // only when the button was pressed, so the command is withheld.
    ReleaseOnTable(window, 160, 300);
    EXPECT_TRUE(Sent().empty());

    // Without control the buttons start no targeting at all.
    Press(PanelCommand(window, 200));
    EXPECT_EQ(FakeTargeting::waiting, nullptr);
    EXPECT_FALSE(ThePlayerSession().TargetingActive);

    // A table that closes while a pick waits ends the targeting with it.
    seat.state = 1;
    window.Game()->SetSeat(seat);
    Press(PanelCommand(window, 200));
    ASSERT_NE(FakeTargeting::waiting, nullptr);
    CloseMahjongWindow();
    FlushClosedGumps();
    // Just the closing drops a targeting. The cancel and the pick above were answered instead.
    EXPECT_EQ(FakeTargeting::drops, 1);
    EXPECT_EQ(FakeTargeting::waiting, nullptr);
    // Only the two seat commands are counted, so other requests could be present without failing
    // this check.
    const std::vector<uint16_t> sent = SentRequests();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x0F) + std::count(sent.begin(), sent.end(), 0x10), 0)
        << "no seat command once the table is gone";
}

TEST_F(MahjongTable, WhileTargetingTheTablePanelAndLogShowTheTargetCursor) {
    TheGameSession().Begin();
    FakeTargeting::Install();
    MahjongBoardGump& window = OpenTable(1);
    Gump* const parts[] = {&window, window.Panel(), window.Log()};
    for (const bool targeting : {true, false}) {
        ThePlayerSession().TargetingActive = targeting;
        for (Gump* part : parts) {
            // Reset before each hover, so a part that asks for no cursor fails instead of passing
            // on the kind left by the part before it.
            TheCursorState().requestedKind = -1;
            part->OnMouseHover(1, 1);
            EXPECT_EQ(TheCursorState().requestedKind, targeting ? CursorKindTargeting : CursorKindNormal)
                << part->GetName() << (targeting ? " while targeting" : "");
        }
    }
}

// A right click opens a box instead of closing the table. Cancel removes the box and sends
// nothing, and OK closes the table with a single request.
TEST_F(MahjongTable, LeavingAsksFirstAndTellsTheServerOnce) {
    MahjongBoardGump& window = OpenTable(1);
    window.OnRButtonUp(10, 10);
    Gump* box = window.FirstChild();
    ASSERT_NE(box, nullptr);
    // The name is checked before the children are cast, since the casts below rely on this box's
    // layout.
    ASSERT_STREQ(box->GetName(), "mahjong close box");
    // Cancel: the last button made.
    auto* cancel = static_cast<Button*>(box->FirstChild());
    cancel->OnLButtonDown(1, 1);
    cancel->OnLButtonUp(1, 1);
    // Removes the cancelled box, so the first child found after the next right click is the new
    // box.
    FlushClosedGumps();
    ASSERT_EQ(TheMahjongWindow(), &window);
    EXPECT_TRUE(Sent().empty());

    window.OnRButtonUp(10, 10);
    // Children are listed newest first, so OK, made before Cancel, is the last child.
    auto* ok = static_cast<Button*>(window.FirstChild()->LastChild());
    ok->OnLButtonDown(1, 1);
    ok->OnLButtonUp(1, 1);
    FlushClosedGumps();
    EXPECT_EQ(TheMahjongWindow(), nullptr);
    EXPECT_EQ(SentRequests(), std::vector<uint16_t>{0x06});
    // The panel is a window of its own in the global list, not a child of the table, so the
    // table's absence alone would not show that it went.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        EXPECT_STRNE(gump->GetName(), "mahjong board gump") << "the panel went too";
    }
}

// There are two ways to close without asking. CloseMahjongWindow follows the server's order and
// sends nothing, while the loss of the table object closes the window and does send the leave
// request 0x06.
TEST_F(MahjongTable, TheServerClosesWithoutBeingToldBackAndTheTableObjectTakesItsWindow) {
    OpenTable(1);
    CloseMahjongWindow();
    FlushClosedGumps();
    EXPECT_EQ(GetMahjongGame(), nullptr);
    EXPECT_TRUE(Sent().empty());

    InstallMahjongHooks();
    OpenTable(1);
    // Another object's serial must leave this table open.
    CallHook(&GameWindowRequests::closeMahjongTableOf, TableSerial + 1);
    EXPECT_NE(GetMahjongGame(), nullptr);
    CallHook(&GameWindowRequests::closeMahjongTableOf, TableSerial);
    FlushClosedGumps();
    EXPECT_EQ(GetMahjongGame(), nullptr);
    EXPECT_EQ(SentRequests(), std::vector<uint16_t>{0x06});
    TheGameWindowRequests().closeMahjongTableOf = nullptr;
}

TEST_F(MahjongTable, OpeningAnotherTableLeavesTheFirst) {
    OpenTable(1);
    ReopenMahjongWindow(TableSerial + 1);
    FlushClosedGumps();
    ASSERT_NE(GetMahjongGame(), nullptr);
    EXPECT_EQ(GetMahjongGame()->Serial(), TableSerial + 1);
    // Rotation 1 and tile 0 back in the central pile are a new table's values, so nothing of the
    // first table's model carried over.
    EXPECT_EQ(GetMahjongGame()->ViewRotation(), 1);
    EXPECT_EQ(GetMahjongGame()->FindTile(0)->position, At(323, 323, 0));
    const std::vector<uint8_t> sent = Sent();
    // Nine bytes are one request without fields: bytes 3 to 6 hold the table's serial, so byte 6
    // tells the two tables apart. The second table's would be one higher.
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[6], 0x77) << "the first table was left";
}

TEST_F(MahjongTable, TheDiceAskTheServerToRollForASeatedPlayer) {
    MahjongBoardGump& window = OpenTable(2);
    window.Game()->SetDice(4, 6);
    // SetDice changes the model alone. The dice window takes the faces over when the table is
    // refreshed.
    window.RefreshFromModel();
    DiceGump& dice = *window.Dice();
    EXPECT_EQ(dice.Die(0), 4);
    EXPECT_EQ(dice.Die(1), 6);
    dice.Activate(0, 0);
    EXPECT_EQ(SentRequests(), std::vector<uint16_t>{0x0B});
    EXPECT_EQ(dice.Die(0), 4) << "the server's answer changes them";
    // With no seats there is no local player at the table, so a click on the dice asks for
    // nothing.
    window.Game()->ClearSeats();
    ClearSent();
    dice.Activate(0, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MahjongTable, APropertyListOfASeatedPlayerRedrawsTheTable) {
    InstallMahjongHooks();
    MahjongBoardGump& window = OpenTable(2);
    window.Game()->AddSeat(SeatOf(0x77, 2, 0, "Ann"));
    // Left without a refresh on purpose: the dice window shows 3 and 5 only once something redraws
    // the table, which makes it the sign to watch.
    window.Game()->SetDice(3, 5);
    FinishPropertyList(0x78);
    EXPECT_NE(window.Dice()->Die(0), 3) << "a list for someone not seated leaves the table alone";
    FinishPropertyList(0x77);
    EXPECT_EQ(window.Dice()->Die(0), 3) << "the table was drawn again from the model";
    EXPECT_EQ(window.Dice()->Die(1), 5);
    CloseMahjongWindow();
    FlushClosedGumps();
    // The table is gone but its hook is still set, so this call must get through without touching
    // the old window.
    FinishPropertyList(0x77);
    PropertyListArrived() = {};
    TheGameWindowRequests().closeMahjongTableOf = nullptr;
}

// Covers where the log sits, its unlocked start and the bounds of its text area.
TEST_F(MahjongTable, TheLogShowsTheNewestJournalLinesUnlessLocked) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongTextGump& log = *window.Log();
    EXPECT_EQ(log.Parent(), &window);
    EXPECT_FALSE(log.IsLocked());
    EXPECT_EQ(log.TextArea().right, MahjongTextGump::LogWidth - 48) << "the lines end where the track begins";
    EXPECT_EQ(log.TextArea().bottom, 315);
}

// The table drawn to a screen: the cloth, the plates turned to their sides, the tiles where the
// model put them, face down or face up and turned, and the markers.
TEST_F(MahjongTable, ThePictureOfTheTable) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongGame& game = *window.Game();
    // Upright, a tile covers 20 x 30 pixels: columns 300 to 319 and rows 400 to 429. That is why
    // (319, 429) still shows it and (320, 401) shows cloth.
    game.SetTileState(10, 5, At(300, 400), 1, MahjongFaceUp);
    // Lying in direction 0 it covers 30 x 20, columns 100 to 129 and rows 300 to 319. The marked
    // corner moves from top left to top right, at (129, 300).
    game.SetTileState(11, 0, At(100, 300), 0, 0);
    game.SetTileState(12, 0, At(0, 0, 0), 1, 0);
    game.SetDealer(2);
    game.SetDealerPosition(500, 100);
    game.SetDealerDirection(1);
    game.SetWallBreakPosition(600, 600);
    FakeNow() += 5000;
    std::vector<uint16_t> screen(800 * 750, 0);
    Painter painter(Bitmap16View{screen.data(), 800, 750, 800, PixelLayout::Rgb555});
    window.Draw(painter);
    // Takes table coordinates and adds the window's place. With the table at (5, 32), the point
    // (300, 400) is column 305 of row 432, index 432 * 800 + 305 = 345905.
    const auto at = [&screen, &window](int32_t x, int32_t y) {
        // The art keeps its opaque mark in the top bit.
        return static_cast<uint16_t>(
            screen[static_cast<size_t>(y + window.Top()) * 800 + static_cast<size_t>(x + window.Left())] &
            0x7FFF);
    };
    struct Pixel {
        const char* what;
        int32_t x, y;
        uint16_t colour;
    };
    // The plates lie in bands 20 pixels deep that start 152 in from each edge, so the bottom band
    // begins at 670 - 20 - 152 = 498. The top and right plates are counted from the far end, at
    // 670 - 3 * 40 - 236 + 2 = 316, because they are turned to face their own sides.
    const std::vector<Pixel> expected{
        {"cloth", 50, 660, ClothColour},
        {"bottom plate", 240, 670 - 20 - 152, PlateColour},
        {"top plate", 670 - 3 * 40 - 236 + 2, 153, PlateColour},
        {"left plate", 153, 240, PlateColour},
        {"right plate", 670 - 20 - 153 + 1, 670 - 3 * 40 - 236 + 2, PlateColour},
        {"upright face-up tile", 301, 401, 0x25},
        {"its marked corner unturned", 300, 400, 0x7FFF},
        {"its last row", 319, 429, 0x25},
        {"beside it", 320, 401, ClothColour},
        {"lying face-down tile", 128, 318, FaceDownColour},
        {"lying tile turned three quarters: its corner goes clockwise", 129, 300, 0x7FFF},
        {"dealer of board seat 2", 501, 101, DealerColour + 2},
        {"wall break", 610, 610, WallBreakColour},
    };
    for (const Pixel& pixel : expected) {
        EXPECT_EQ(at(pixel.x, pixel.y), pixel.colour) << pixel.what;
    }
}

} // namespace
