/*
 * Plays mouse and keyboard events into the game window without a screen and checks the packets and
 * player state that come of them. The fixture writes the demo data, starts the headless driver
 * with its fake clock, opens a connection and stands the player in the world view. A test finds a
 * client point on an object, injects events there and lets game time pass; SentPackets then cuts
 * the connection's send buffer into packets. That buffer is read without being emptied, so tests
 * that count per case replace the connection first.
 */
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_length_table.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "shell/game_globals.h"
#include "shell/game_tick.h"
#include "shell/mouse_input.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_facet.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "view/game_area_gump.h"
#include "view/object_picking.h"
#include "view/path_follower.h"
#include "view/world_view_frame.h"
#include "windows/containers/drag_gump.h"
#include "world/dynamic_object.h"
#include "world/game_session.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/walk_queue.h"
#include "world/world_grid.h"
#include "world/world_model.h"
#include "world/world_startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using testkit::DemoFacet::StartX;
using testkit::DemoFacet::StartY;
using testkit::DemoFacet::StartZ;

constexpr uint32_t PlayerSerial = 0x100;
// Packets carry it high byte first, as 40 00 00 20, which is what the tests look for.
constexpr uint32_t ItemSerial = 0x40000020;
constexpr uint16_t ItemGraphic = testkit::DemoGraphics::Post;

// SetGameTickClock is given a plain function, which can't hold the driver, so the clock is reached
// through this shared pointer. SetUp points it at the new driver's clock for each test.
testkit::FakeClock*& DriverClock() {
    static testkit::FakeClock* clock = nullptr;
    return clock;
}

// Needs the pointer to be set: before the first SetUp it is null.
uint64_t DriverTime() {
    return DriverClock()->Now();
}

// bytes holds the whole packet, so bytes[0] repeats the id.
struct SentPacket {
    uint8_t id = 0;
    std::vector<uint8_t> bytes;
};

// The packets queued on the main connection so far, cut by the protocol's lengths.
std::vector<SentPacket> SentPackets() {
    std::vector<SentPacket> packets;
    const GameConnection* connection = TheMainConnection();
    // Without a connection nothing was sent, and the caller sees an empty list.
    if (connection == nullptr) {
        return packets;
    }
    const uint8_t* bytes = connection->SendBuffer();
    const size_t count = connection->SendCount();
    size_t at = 0;
    while (at < count) {
        const uint8_t id = bytes[at];
        size_t length = TableLengthOf(id);
        // A variable-length packet carries its full length in its second and third bytes, high
        // byte first: 0x00 0x13 is 19. With fewer than three bytes left they can't be read, and
        // the table's value stands.
        if (IsVariableLengthId(id) && at + 3 <= count) {
            length = static_cast<size_t>(bytes[at + 1] << 8 | bytes[at + 2]);
        }
        // A length of 0 would keep the loop at the same place for ever, and a packet that runs
        // past the count is not complete. Either way the rest is left out.
        if (length == 0 || at + length > count) {
            break;
        }
        packets.push_back({id, std::vector<uint8_t>(bytes + at, bytes + at + length)});
        at += length;
    }
    return packets;
}

size_t CountOf(uint8_t id) {
    size_t count = 0;
    for (const SentPacket& packet : SentPackets()) {
        count += packet.id == id ? 1 : 0;
    }
    return count;
}

// Owns the driver and offers the helpers the tests are written in. Press and Release queue events,
// which are handled in the next pass or step, whereas MoveTo first runs a pass and then moves the
// pointer straight away.
class WorldViewWindow : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        // The files have to be there before the tables and the tile data are loaded from them
        // further down.
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
        InitGumps();
        driver_.emplace();
        // The pointer must be set before DriverTime is handed over as the game's clock, since the
        // first tick reads through it.
        DriverClock() = &driver_->Clock();
        SetGameTickClock(DriverTime);
        driver_->OpenMainWindow();
        LoadTileData();
        MobTypes::Load();
        InitTerrainState();
        TheGameSession().Begin();
        CreateMainConnection();
        CreatePlayerMobile(PlayerSerial);
        PlayerMobile* player = ThePlayer();
        player->graphic = 400;
        player->direction = 2;
        // The player's position is set in the session and on the mobile itself; both get the same
        // start point.
        SetPlayerPosition(StartX, StartY, StartZ, 0);
        player->PlaceAt(StartX, StartY, StartZ);
        UpdatePlayerWalkDrawZ();
        CreateGameAreaGump();
        ShowGameAreaGump(true);
        // A failure here skips the test body, though TearDown still runs.
        ASSERT_TRUE(driver_->RunSteps(2));
    }
    void TearDown() override {
        // Relies on Close taking the gump off the front of the list; the loop ends when none is
        // left.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        // The driver goes after the gumps are closed and flushed, and before the base fixture
        // takes the installation away.
        driver_.reset();
        InitGumps();
        InstallFixture::TearDown();
    }

    testkit::HeadlessDriver& Driver() { return *driver_; }

    // A client point where the pick finds the object, land passed over.
    static std::optional<platform::Point> PointOn(const WorldObject* object) {
        // Object bounds are in the coordinates of the whole view, so the top left corner is taken
        // off to get view points, and the game area's offset is added again for client points. The
        // scan goes row by row, since a point inside the bounds may still pick something else.
        const Point topLeft = ViewTopLeft();
        const Rect r = object->bounds.Translated(-topLeft.x, -topLeft.y);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            for (int32_t x = r.left; x < r.right; ++x) {
                if (PickObjectAtViewPoint(x, y, true) == object) {
                    return platform::Point{x + TheDisplayGeometry().GameAreaOffset.x,
                                           y + TheDisplayGeometry().GameAreaOffset.y};
                }
            }
        }
        // Nothing of the object can be picked, for instance because others cover it or its bounds
        // are empty.
        return std::nullopt;
    }

    DynamicObject* PlaceItem(int32_t dx, int32_t dy, uint32_t serial = ItemSerial) {
        auto* item = new DynamicObject(serial, ItemGraphic, 0);
        // The drag scripts need an item that can be lifted.
        item->statusFlags |= ObjectStatus::Movable;
        item->PlaceAt(StartX + dx, StartY + dy, StartZ);
        return item;
    }

    void Button(platform::EventKind kind, platform::MouseButton button, platform::Point at) {
        platform::Event event;
        event.kind = kind;
        event.button = button;
        event.x = at.x;
        event.y = at.y;
        // The display's pointer is set along with the event, so code that asks for the pointer and
        // code that reads the event see the same point.
        Driver().Display().pointer = at;
        Driver().Inject(event);
    }
    void Press(platform::Point at, platform::MouseButton button = platform::MouseButton::Left) {
        Button(platform::EventKind::ButtonDown, button, at);
    }
    void Release(platform::Point at, platform::MouseButton button = platform::MouseButton::Left) {
        Button(platform::EventKind::ButtonUp, button, at);
    }
    // The pointer moves once the events before it were handled.
    void MoveTo(platform::Point at) {
        ASSERT_TRUE(Driver().RunPass());
        Driver().Display().pointer = at;
        // No event is injected for the move: the game finds the pointer at its new place in the
        // next pass.
        MoveCursorImage(at.x, at.y);
    }
    // Milliseconds of game steps.
    void Wait(uint32_t milliseconds) {
        const auto step = static_cast<uint32_t>(ThePlayerSession().GameStepInterval);
        // Rounds up to whole steps, so at least the time asked for goes by: with steps of 40 ms,
        // 100 ms would be (100 + 39) / 40 = 3 steps, 120 ms. A failed assertion leaves just this
        // helper, and the test goes on.
        ASSERT_TRUE(Driver().RunSteps(static_cast<int>((milliseconds + step - 1) / step)));
    }

  private:
    // Optional, so that it can be built after the data files are written and destroyed before the
    // base TearDown.
    std::optional<testkit::HeadlessDriver> driver_;
};

TEST_F(WorldViewWindow, ADoubleClickOnAnItemQueuesItsUseRequest) {
    DynamicObject* item = PlaceItem(1, 1);
    ASSERT_TRUE(Driver().RunSteps(2));
    const std::optional<platform::Point> at = PointOn(item);
    ASSERT_TRUE(at.has_value()) << "the item shows in the view";
    Press(*at);
    Release(*at);
    Wait(100);
    Press(*at);
    Release(*at);
    Wait(100);
    std::vector<uint8_t> use;
    for (const SentPacket& packet : SentPackets()) {
        if (packet.id == 0x06) {
            use = packet.bytes;
        }
    }
    // The id, then the item's serial. Had there been several requests, the last would be compared.
    EXPECT_EQ(use, (std::vector<uint8_t>{0x06, 0x40, 0x00, 0x00, 0x20}));
    EXPECT_EQ(CountOf(0x09), 0u) << "a double click looks at nothing";
    EXPECT_EQ(MouseCaptureGump(), nullptr) << "the next press goes to the window under the pointer";
}

// Scripts of presses, moves, releases and waits against what goes out: the platform's double-click
// time decides what a pause means, four pixels of movement are still a click and five a drag.
TEST_F(WorldViewWindow, ClickScriptsAgainstTheRequestsTheyMake) {
    enum class Step { Press, Release, Move, Wait };
    struct Action {
        Step step;
        int32_t value = 0; // milliseconds for Wait, pixels right of the item point for Move and Release
    };
    struct Case {
        const char* name;
        uint32_t doubleClickTime;
        std::vector<Action> actions;
        // The counts expected of packets 0x06, 0x09 and 0x07, in that order.
        size_t uses, looks, lifts;
    };
    // Each limit is tried from both sides: the same pause of 500 ms falls inside a double-click
    // time of 800 and outside one of 300, and a single click has sent nothing after 300 of 500 ms
    // but one look request after 700.
    const std::vector<Case> cases{
        {"one click acts after the double-click time",
         500,
         {{Step::Press}, {Step::Release}, {Step::Wait, 300}},
         0,
         0,
         0},
        {"one click, then the time runs out",
         500,
         {{Step::Press}, {Step::Release}, {Step::Wait, 700}},
         0,
         1,
         0},
        {"a pause within a long double-click time is a double click",
         800,
         {{Step::Press},
          {Step::Release},
          {Step::Wait, 500},
          {Step::Press},
          {Step::Release},
          {Step::Wait, 100}},
         1,
         0,
         0},
        {"the same pause outside a short one is two clicks",
         300,
         {{Step::Press},
          {Step::Release},
          {Step::Wait, 500},
          {Step::Press},
          {Step::Release},
          {Step::Wait, 500}},
         0,
         2,
         0},
        {"the second release elsewhere still uses the first press's object",
         500,
         {{Step::Press},
          {Step::Release},
          {Step::Wait, 100},
          {Step::Press},
          {Step::Release, 200},
          {Step::Wait, 100}},
         1,
         0,
         0},
        {"four pixels of movement is still a click",
         500,
         {{Step::Press}, {Step::Move, 4}, {Step::Wait, 300}, {Step::Release, 4}, {Step::Wait, 700}},
         0,
         1,
         0},
        {"five pixels lifts the item",
         500,
         {{Step::Press}, {Step::Move, 5}, {Step::Wait, 300}, {Step::Release, 5}, {Step::Wait, 700}},
         0,
         0,
         1},
        {"holding the button past the time lifts the item",
         500,
         {{Step::Press}, {Step::Wait, 700}, {Step::Release}, {Step::Wait, 100}},
         0,
         0,
         1},
    };
    // Raised before each use, so the first item is 0x40000021. Items that earlier cases did not
    // lift are still in the same cell, and the new one must be told apart from them.
    uint32_t serial = ItemSerial;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item each time: a lifted one has left the view.
        DynamicObject* item = PlaceItem(1, 1, ++serial);
        ASSERT_TRUE(Driver().RunSteps(2));
        const std::optional<platform::Point> found = PointOn(item);
        ASSERT_TRUE(found.has_value());
        const platform::Point at = *found;
        // A new connection starts with an empty send buffer, so the counts below belong to this
        // case alone.
        DestroyAllConnections();
        CreateMainConnection();
        // The item the last case lifted is let go of, with its drag window.
        DeleteDragGump();
        TheWorldModel().ItemLiftPending = false;
        Driver().Display().doubleClickTimeMs = c.doubleClickTime;
        for (const Action& action : c.actions) {
            // value is 0 unless the script gives one, so a plain Release happens exactly where the
            // press was. Presses ignore it.
            const platform::Point shifted{at.x + action.value, at.y};
            switch (action.step) {
            case Step::Press:
                Press(at);
                break;
            case Step::Release:
                Release(shifted);
                break;
            case Step::Move:
                MoveTo(shifted);
                break;
            case Step::Wait:
                Wait(static_cast<uint32_t>(action.value));
                break;
            }
        }
        EXPECT_EQ(CountOf(0x06), c.uses);
        EXPECT_EQ(CountOf(0x09), c.looks);
        EXPECT_EQ(CountOf(0x07), c.lifts);
        // Brings the pointer back and waits longer than the longest double-click time used, 800
        // ms, so that no click of this case can pair up with the first press of the next.
        MoveTo(at);
        Wait(1000);
    }
}

TEST_F(WorldViewWindow, WithTheTargetCursorUpTheReleaseAnswersAtOnce) {
    DynamicObject* item = PlaceItem(1, 1);
    ASSERT_TRUE(Driver().RunSteps(2));
    const std::optional<platform::Point> at = PointOn(item);
    ASSERT_TRUE(at.has_value());
    BeginServerTargeting();
    TheNetworkState().TargetRequest.cursorId = 0x77;
    Press(*at);
    Release(*at);
    // One step, with no double-click time to wait out: the reply must already be queued.
    ASSERT_TRUE(Driver().RunSteps(1));
    std::vector<uint8_t> reply;
    for (const SentPacket& packet : SentPackets()) {
        if (packet.id == 0x6C) {
            reply = packet.bytes;
        }
    }
    ASSERT_EQ(reply.size(), 19u);
    EXPECT_EQ(reply[1], 0) << "an object";
    // Bytes 7 to 10 of the reply hold the serial of the item under the pointer.
    EXPECT_EQ((std::vector<uint8_t>(reply.begin() + 7, reply.begin() + 11)),
              (std::vector<uint8_t>{0x40, 0x00, 0x00, 0x20}));
    EXPECT_FALSE(ThePlayerSession().TargetingActive);
}

TEST_F(WorldViewWindow, AltClicksToggleFollowing) {
    auto* other = new Mobile(0x250, 400, 0);
    // Two east and one north of the player. The offsets checked below are the player's place minus
    // this one: -2 and 1.
    other->x = StartX + 2;
    other->y = StartY - 1;
    other->z = StartZ;
    other->direction = 4;
    other->AddToGrid();
    ASSERT_TRUE(Driver().RunSteps(2));
    const std::optional<platform::Point> onOther = PointOn(other);
    const std::optional<platform::Point> onPlayer = PointOn(ThePlayer());
    ASSERT_TRUE(onOther.has_value());
    ASSERT_TRUE(onPlayer.has_value());
    PlayerMobile* player = ThePlayer();
    struct Case {
        const char* name;
        bool ctrl;
        platform::Point at;
        bool following;
        uint32_t followed;
        size_t looks;
    };
    // The order matters: the second case expects the following that the first began, and the third
    // ends it. followedSerial keeps its value after the stop.
    const Case cases[] = {
        {"Alt on another mobile follows it", false, *onOther, true, 0x250, 0},
        {"Alt+Ctrl is an ordinary click", true, *onPlayer, true, 0x250, 1},
        {"Alt on the player stops", false, *onPlayer, false, 0x250, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyAllConnections();
        CreateMainConnection();
        // Key states stay as set until changed, so both keys are set in each case and let go at
        // the end.
        Driver().Display().SetKeyDown(platform::vk::Menu, true);
        Driver().Display().SetKeyDown(platform::vk::Control, c.ctrl);
        Press(c.at);
        Release(c.at);
        // Gives an ordinary click time to send its look request, so that a count of 0 means there
        // was none.
        Wait(800);
        EXPECT_EQ(player->following, c.following);
        EXPECT_EQ(player->followedSerial, c.followed);
        EXPECT_EQ(player->followOffsetX, -2) << "the player keeps west of it";
        EXPECT_EQ(player->followOffsetY, 1);
        EXPECT_EQ(CountOf(0x09), c.looks);
    }
    Driver().Display().SetKeyDown(platform::vk::Menu, false);
    Driver().Display().SetKeyDown(platform::vk::Control, false);
}

TEST_F(WorldViewWindow, AnArrowKeyWalksAndRunsWithCtrl) {
    struct Case {
        const char* name;
        bool ctrl;
        bool running;
    };
    const Case cases[] = {
        {"an arrow alone walks", false, false},
        {"Ctrl with an arrow runs", true, true},
    };
    // With this option on, the arrow alone could run as well and the two cases would not differ.
    SetBoolOption(u"AlwaysRun", false);
    // A tired player never runs.
    ThePlayer()->stamina = ThePlayer()->maxStamina = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyAllConnections();
        CreateMainConnection();
        Driver().Display().SetKeyDown(platform::vk::Control, c.ctrl);
        Driver().Inject({.kind = platform::EventKind::KeyDown, .virtualKey = platform::vk::Up});
        ASSERT_TRUE(Driver().RunPass());
        std::vector<SentPacket> moves;
        for (const SentPacket& packet : SentPackets()) {
            if (packet.id == 0x02) {
                moves.push_back(packet);
            }
        }
        // Exactly one step request per key press; the new connection keeps the other case's step
        // out of the count.
        ASSERT_EQ(moves.size(), 1u);
        // The top bit of the direction byte marks a running step.
        EXPECT_EQ((moves[0].bytes[1] & 0x80) != 0, c.running);
    }
    Driver().Display().SetKeyDown(platform::vk::Control, false);
}

TEST_F(WorldViewWindow, ARightDoubleClickOnLandWalksThePlayerThere) {
    const int32_t goalX = StartX + 3;
    const int32_t goalY = StartY + 1;
    WorldObject* land = nullptr;
    // Goes through the objects stacked on the goal's cell to find its land tile.
    for (WorldObject* object = GridHeadOfMapCell(goalX, goalY); object != nullptr;
         object = object->cellNext) {
        if (object->IsLand()) {
            land = object;
        }
    }
    ASSERT_NE(land, nullptr);
    const Point topLeft = ViewTopLeft();
    const platform::Point at{land->bounds.left - topLeft.x + 22 + TheDisplayGeometry().GameAreaOffset.x,
                             land->bounds.top - topLeft.y + 22 + TheDisplayGeometry().GameAreaOffset.y};
    // The last argument is false here, so land is not passed over as it is in PointOn. This makes
    // sure that the point meets the goal tile and nothing in front of it.
    ASSERT_EQ(PickObjectAtViewPoint(at.x - TheDisplayGeometry().GameAreaOffset.x,
                                    at.y - TheDisplayGeometry().GameAreaOffset.y, false),
              land);
    // Both clicks reach the window before its next idle pass: the second press's step towards the
    // pointer must not take the player off the path's start.
    Press(at, platform::MouseButton::Right);
    Release(at, platform::MouseButton::Right);
    Press(at, platform::MouseButton::Right);
    Release(at, platform::MouseButton::Right);
    ASSERT_TRUE(Driver().RunSteps(1));
    ASSERT_TRUE(ThePathFollower().active) << "the path search found a way";
    // The server takes every step it is asked for.
    for (int32_t pass = 0; pass < 200 && (ThePlayer()->x != goalX || ThePlayer()->y != goalY); ++pass) {
        // A reference to the live queue, so it shows the steps added in the last pass.
        const WalkQueue& walk = TheWorldModel().walk;
        for (int32_t i = 0; i < walk.count; ++i) {
            if (!walk.steps[static_cast<size_t>(i)].acknowledged) {
                // Answers the first step still waiting, one per pass, and leaves the loop at once,
                // because confirming may change the queue it walks through.
                ConfirmWalk(walk.steps[static_cast<size_t>(i)].sequence);
                break;
            }
        }
        ASSERT_TRUE(Driver().RunSteps(1));
    }
    EXPECT_EQ(ThePlayer()->x, goalX);
    EXPECT_EQ(ThePlayer()->y, goalY);
    // The goal is three columns away and a step moves at most one, so at least three requests must
    // have gone out.
    EXPECT_GT(CountOf(0x02), 2u);
}

} // namespace
