/*
 * Tests what the player's clicks, drags and pointer movements over the world view do, from the
 * window that takes the input to the packets that leave. The fixture sets up a player at the
 * centre, a main connection and a war mode switch; a test then calls an action or sends mouse
 * events to a window and reads the connection's send buffer back as separate packets. Other tests
 * compare whole rendered pictures, follow the path walker's steps, or check where the strips
 * around the view lie and how they drag it.
 */
#include "display/display_geometry.h"
#include "display/pointer_input.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_length_table.h"
#include "resources/account_features.h"
#include "resources/art_entries.h"
#include "settings/options.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_world_art.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/gump_art_writer.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/rle_art_writer.h"
#include "tests/view/view_fixture.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/yes_no_gump.h"
#include "view/game_area_edges.h"
#include "view/game_area_gump.h"
#include "view/game_screen_services.h"
#include "view/mobile_dragged_out.h"
#include "view/name_plate_actions.h"
#include "view/object_picking.h"
#include "view/path_follower.h"
#include "view/world_actions.h"
#include "view/world_clicks.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/play_state.h"
#include "world/player_services.h"
#include "world/player_session.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x100;

// The packets queued on the main connection, as id and bytes.
std::vector<std::vector<uint8_t>> Sent() {
    // The buffer is read without being emptied, so packets pile up over a test; tests that want
    // only the newest ones make a new connection first.
    std::vector<std::vector<uint8_t>> packets;
    const GameConnection* connection = TheMainConnection();
    const uint8_t* bytes = connection->SendBuffer();
    const size_t count = connection->SendCount();
    for (size_t at = 0; at < count;) {
        size_t length = TableLengthOf(bytes[at]);
        // A variable-length packet carries its whole length, id included, high byte first in bytes
        // 1 and 2: 00 0B means 11. With fewer than three bytes left the table's length stands and
        // the check below decides.
        if (IsVariableLengthId(bytes[at]) && at + 3 <= count) {
            length = static_cast<size_t>(bytes[at + 1] << 8 | bytes[at + 2]);
        }
        // A length of zero would keep the loop on the same byte for ever, and a packet cut short
        // would be read past the end; either ends the walk with the packets found so far.
        if (length == 0 || at + length > count) {
            break;
        }
        packets.emplace_back(bytes + at, bytes + at + length);
        at += length;
    }
    return packets;
}

std::vector<uint8_t> SerialBytes(uint32_t serial) {
    // High byte first, as the packets carry it: 0x40000301 becomes 40 00 03 01.
    return {static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8), static_cast<uint8_t>(serial)};
}

std::vector<uint8_t> Request(uint8_t id, uint32_t serial) {
    // Gives the five-byte form shared by use (0x06) and attack (0x05): for 0x06 and 0x201 it is 06
    // 00 00 02 01.
    std::vector<uint8_t> bytes{id};
    const std::vector<uint8_t> tail = SerialBytes(serial);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

bool& WarMode() {
    // A static, because the fixture's callback captures nothing. It keeps its value between tests,
    // so SetUp turns it off.
    static bool war = false;
    return war;
}

class WorldViewActions : public ViewFixtureOn<InstallFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        InitGumps();
        CreateMainConnection();
        CreatePlayerMobile(PlayerSerial);
        ThePlayer()->x = CentreX;
        ThePlayer()->y = CentreY;
        WarMode() = false;
        ThePointerInput().isPlayerInWarMode = [] { return WarMode(); };
    }
    void TearDown() override {
        // This ends only because Close takes the window off the front of the list; the windows
        // themselves go with the flush.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        ViewFixtureOn<InstallFixture>::TearDown();
    }

    static Mobile* AddMobile(uint32_t serial, int32_t notoriety) {
        // The mobile stands one tile east of the player and is not in the grid; tests that draw or
        // pick it add it themselves.
        auto* mobile = new Mobile(serial, 400, 0);
        mobile->x = CentreX + 1;
        mobile->y = CentreY;
        mobile->notoriety = notoriety;
        return mobile;
    }

    static Gump* OpenQuestion() {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            // Found by its window name, the frontmost first, so a question left over from an
            // earlier case would be mistaken for the new one.
            if (std::string(gump->GetName()) == "YesNo gump") {
                return gump;
            }
        }
        return nullptr;
    }
};

TEST_F(WorldViewActions, DoubleClickDispatch) {
    struct Case {
        const char* name;
        // Called only inside the loop, so an object or a change to the player, such as mounting,
        // comes into being for its own case.
        std::function<WorldObject*()> make;
        bool war;
        std::vector<std::vector<uint8_t>> sent;
        bool asksForPaperdoll = false;
    };
    const std::vector<Case> cases{
        {"the player on foot asks the windows for the paperdoll",
         [] { return ThePlayer(); },
         false,
         {},
         true},
        {"the mounted player uses itself",
         [] {
             ThePlayer()->mounted = true;
             return ThePlayer();
         },
         false,
         {Request(0x06, PlayerSerial)}},
        {"a mobile in peace is used", [] { return AddMobile(0x201, 1); }, false, {Request(0x06, 0x201)}},
        {"a mobile in war is attacked", [] { return AddMobile(0x202, 1); }, true, {Request(0x05, 0x202)}},
        {"an item is used",
         [] { return new DynamicObject(0x40000301, 0x200, 0); },
         false,
         {Request(0x06, 0x40000301)}},
        {"a corpse uses every corpse on its spot",
         [] {
             auto* first = new Corpse(0x40000401, Corpse::Graphic);
             first->PlaceAt(CentreX + 2, CentreY, 0);
             auto* second = new Corpse(0x40000402, Corpse::Graphic);
             second->PlaceAt(CentreX + 2, CentreY, 0);
             // Five units higher on the same tile, this corpse is not on the same spot: clicking
             // the second uses the first and the second, in that order, but not this one.
             auto* higher = new Corpse(0x40000403, Corpse::Graphic);
             higher->PlaceAt(CentreX + 2, CentreY, 5);
             return second;
         },
         false,
         {Request(0x06, 0x40000401), Request(0x06, 0x40000402)}},
        {"a map static is nothing", [] { return NewStaticObject(0x200); }, false, {}},
        {"nothing is nothing", [] { return nullptr; }, false, {}},
    };
    static int paperdollAsks = 0;
    const auto asking = PlayerDoubleClicked().Subscribe([] { ++paperdollAsks; });
    ThePlayerSession().PlayerSerial = PlayerSerial;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection starts with an empty send buffer, so the comparison sees this case's
        // packets alone.
        DestroyAllConnections();
        CreateMainConnection();
        WarMode() = c.war;
        paperdollAsks = 0;
        DoubleClickObject(c.make());
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(paperdollAsks, c.asksForPaperdoll ? 1 : 0);
        ThePlayer()->mounted = false;
    }
    PlayerDoubleClicked().Unsubscribe(asking);

    DestroyAllConnections();
    CreateMainConnection();
    ThePlayerSession().TargetingActive = true;
    DoubleClickObject(AddMobile(0x203, 1));
    EXPECT_TRUE(Sent().empty()) << "nothing while targeting";
}

TEST_F(WorldViewActions, TargetingAsksFirstWhereTheNotorietyRulesSaySo) {
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t own;
        int32_t target;
        bool asks;
    };
    // In these rows a harmful target asks for 1 against 1 but not once either side is 4; a
    // beneficial one asks for targets 4 and 6 and not for 1.
    const Case cases[] = {
        {"neutral never asks", 0, 1, 1, false},
        {"harmful on an innocent asks", 1, 1, 1, true},
        {"harmful on a criminal does not", 1, 1, 4, false},
        {"harmful on an innocent as a criminal does not", 1, 4, 1, false},
        {"beneficial on an innocent does not", 2, 1, 1, false},
        {"beneficial on a criminal asks", 2, 1, 4, true},
        {"beneficial on a murderer asks", 2, 1, 6, true},
    };
    SetBoolOption(u"NotorietyQuery", true);
    uint32_t serial = 0x500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyAllConnections();
        CreateMainConnection();
        ThePlayer()->notoriety = c.own;
        Mobile* target = AddMobile(++serial, c.target);
        ThePlayerSession().TargetingActive = true;
        TheNetworkState().TargetRequest = {0x99, 0, c.kind};
        DeliverTarget(target);
        Gump* question = OpenQuestion();
        EXPECT_EQ(question != nullptr, c.asks);
        const std::vector<std::vector<uint8_t>> sent = Sent();
        // Asking holds the packet back: a case has either a question or one packet, never both.
        EXPECT_EQ(sent.size(), c.asks ? 0u : 1u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0][0], 0x6C);
        }
        if (question != nullptr) {
            // While the question is open targeting is already over, and the object is kept as a
            // serial until the answer.
            EXPECT_FALSE(ThePlayerSession().TargetingActive);
            EXPECT_EQ(TheWorldActionState().pendingTargetSerial, serial);
            question->Close();
            FlushClosedGumps();
        }
    }
}

TEST_F(WorldViewActions, AnswerToTheCriminalQuestionAfterTheObjectWentCancelsTheTarget) {
    SetBoolOption(u"NotorietyQuery", true);
    ThePlayer()->notoriety = 1;
    Mobile* target = AddMobile(0x600, 1);
    ThePlayerSession().TargetingActive = true;
    TheNetworkState().TargetRequest = {0x99, 0, 1};
    DeliverTarget(target);
    Gump* question = OpenQuestion();
    ASSERT_NE(question, nullptr);
    // The question remembers the serial, not the object, so the answer has to look it up and finds
    // nothing.
    delete target;
    // The question's one button answers yes.
    Gump* yes = question->LastChild();
    while (yes != nullptr && !yes->Is(Button::kKind)) {
        yes = yes->PreviousSibling();
    }
    ASSERT_NE(yes, nullptr);
    yes->OnLButtonDown(1, 1);
    yes->OnLButtonUp(1, 1);
    const std::vector<std::vector<uint8_t>> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0x6C);
    EXPECT_EQ(sent[0][1], 0);
    // Bytes 7 to 10 of this packet hold the target's serial, here zero.
    EXPECT_EQ((std::vector<uint8_t>(sent[0].begin() + 7, sent[0].begin() + 11)), SerialBytes(0))
        << "a cancel names no object";
}

TEST_F(WorldViewActions, TheAttackQuestionChangesItsWordingForGood) {
    Mobile* innocent = AddMobile(0x700, 1);
    ConfirmAttack(innocent->Serial());
    Gump* question = OpenQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(static_cast<YesNoGump*>(question)->Question(), u"This may flag you criminal!");
    question->Close();
    FlushClosedGumps();
    Mobile* other = AddMobile(0x701, 101);
    // The result is not wanted: reading a notoriety of 101 is what switches the wording. The
    // question is then asked about the same innocent, so nothing else explains the new text.
    other->GetNotoriety();
    ConfirmAttack(innocent->Serial());
    question = OpenQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(static_cast<YesNoGump*>(question)->Question(), u"This will lower notoriety !");
    EXPECT_EQ(TheWorldActionState().pendingAttackSerial, innocent->Serial());
}

TEST_F(WorldViewActions, ThePathFollowerTurnsThenSteps) {
    struct Expect {
        const char* name;
        size_t current;
        int32_t direction;
    };
    TheWorldModel().walk.locked = true;
    ThePlayer()->direction = 2;
    // The first point is the player's own tile. Between the last two the path jumps two tiles,
    // from CentreX + 1 to CentreX + 3, which no single step can cover.
    const std::vector<PathPoint> path{{CentreX, CentreY, 0},
                                      {CentreX + 1, CentreY, 0},
                                      {CentreX + 1, CentreY + 1, 0},
                                      {CentreX + 3, CentreY + 1, 0}};
    FollowPathInView(path);
    const PathFollowerState& follower = ThePathFollower();
    // Point 1 lies east, direction 2, which the player faces, so the first call moves to it. Point
    // 2 lies south, direction 4: one call only turns and leaves the index at 1, the next takes it
    // to 2.
    const Expect steps[] = {
        {"east: the player already faces it", 1, 2},
        {"south: a turn first", 1, 4},
        {"then the step", 2, 4},
    };
    for (const Expect& e : steps) {
        SCOPED_TRACE(e.name);
        StepAlongPath();
        EXPECT_TRUE(follower.active);
        EXPECT_EQ(follower.current, e.current);
        EXPECT_EQ(follower.direction, e.direction);
    }
    StepAlongPath();
    EXPECT_FALSE(follower.active) << "a gap in the path ends the follower instead of waiting for ever";

    FollowPathInView(path);
    TheWorldModel().walk.count = 3;
    StepAlongPath();
    EXPECT_EQ(ThePathFollower().current, 0u) << "three queued steps: it waits";
    TheWorldModel().walk.count = 0;
}

TEST_F(WorldViewActions, NamePlateClicksActThroughTheWindowsOwnActions) {
    CreateGameAreaGump();
    const NamePlateActions& actions = TheNamePlateActions();
    // The plate actions are compared by address: once the window is created, its own table has to
    // be the one in use.
    ASSERT_EQ(&actions, &GameAreaPlateActions());
    ThePlayerSession().PlayerSerial = PlayerSerial;

    actions.DoubleClickObject(new DynamicObject(0x40000301, 0x200, 0));
    EXPECT_EQ(Sent(), std::vector<std::vector<uint8_t>>{Request(0x06, 0x40000301)});

    DestroyAllConnections();
    CreateMainConnection();
    // Menus are asked for when the character list allows them (flag 0x08).
    AccountFeatures::SetCharacterListFlags(0x08);
    actions.RequestContextMenu(0x40000302);
    AccountFeatures::SetCharacterListFlags(0);
    std::vector<std::vector<uint8_t>> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 0xBF);
    EXPECT_EQ(std::vector<uint8_t>(sent[0].end() - 4, sent[0].end()), SerialBytes(0x40000302));

    DestroyAllConnections();
    CreateMainConnection();
    auto* coin = new DynamicObject(0x40000303, 0x200, 0);
    coin->PlaceAt(CentreX + 1, CentreY, 0);
    actions.DragObject(coin);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u) << "the item is lifted";
    EXPECT_EQ(sent[0][0], 0x07);
    EXPECT_EQ(std::vector<uint8_t>(sent[0].begin() + 1, sent[0].begin() + 5), SerialBytes(0x40000303));
    // No server answers here, so the pending lift is ended by hand.
    TheWorldModel().ItemLiftPending = false;
}

TEST_F(WorldViewActions, WhatThePointerRestsOnIsDrawnHighlighted) {
    constexpr uint16_t CrateGraphic = 0x200;
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter art;
    art.Add(0x4000 + CrateGraphic, testkit::EncodeRleArt(20, 20, std::vector<uint16_t>(20 * 20, 0x1234)));
    art.Write(Install() / "artidx.mul", Install() / "art.mul");
    testkit::WriteDemoAnimations(Install());
    // The files are written before this, so that art entries held from earlier are dropped and
    // looked up anew in them.
    ForgetArtEntries();
    OpenTableAsWritten();
    MobTypes::Apply("400 HUMAN 0\n");
    CreateGameAreaGump();
    GameAreaGump* window = TheGameAreaGump();
    ASSERT_NE(window, nullptr);

    auto* crate = new DynamicObject(0x40000501, CrateGraphic, 0);
    crate->PlaceAt(CentreX, CentreY, 0);
    const Point topLeft = ViewTopLeft();
    // The bounds are in the coordinates ViewTopLeft uses; taking it off gives view coordinates.
    // Bounds from 400 to 420 with the view starting at 300 would give 110.
    const int32_t crateX = (crate->bounds.left + crate->bounds.right) / 2 - topLeft.x;
    const int32_t crateY = (crate->bounds.top + crate->bounds.bottom) / 2 - topLeft.y;
    const std::vector<uint16_t> plain = FullRender();
    ThePlayer()->highlightSerial = crate->Serial();
    const std::vector<uint16_t> statusBarHighlight = FullRender();
    ThePlayer()->highlightSerial = 0;
    // If the highlight changed no pixel, the equality below would prove nothing.
    ASSERT_NE(statusBarHighlight, plain);
    window->OnMouseHover(crateX, crateY);
    EXPECT_EQ(window->HoveredObject(), crate);
    EXPECT_EQ(FullRender(), statusBarHighlight);
    window->OnMouseHover(0, 0);
    EXPECT_EQ(window->HoveredObject(), nullptr);
    EXPECT_EQ(FullRender(), plain);
    crate->RemoveFromWorld();

    Mobile* mobile = AddMobile(0x202, 6);
    mobile->direction = 2;
    mobile->AddToGrid();
    int32_t mobileX = -1;
    int32_t mobileY = -1;
    // The mobile's pixels depend on its animation, so the view is searched row by row for the
    // first point that picks it; both loops stop once mobileX is set.
    for (int32_t y = 0; y < Height && mobileX < 0; ++y) {
        for (int32_t x = 0; x < Width && mobileX < 0; ++x) {
            if (PickObjectAtViewPoint(x, y, true) == mobile) {
                mobileX = x;
                mobileY = y;
            }
        }
    }
    ASSERT_GE(mobileX, 0);
    const std::vector<uint16_t> peace = FullRender();
    // Making the mobile the combatant gives the reference picture with the notoriety hue; it is
    // taken back so that the later match comes from the pointer alone.
    ThePlayState().Combatant = mobile;
    const std::vector<uint16_t> notorious = FullRender();
    ThePlayState().Combatant.Reset();
    ASSERT_NE(notorious, peace);
    window->OnMouseHover(mobileX, mobileY);
    EXPECT_EQ(FullRender(), peace) << "in peace the mobile under the pointer is drawn as always";
    WarMode() = true;
    window->OnMouseHover(mobileX, mobileY);
    ASSERT_EQ(window->HoveredMobile(), mobile);
    EXPECT_EQ(FullRender(), notorious);
    // No hover follows this switch: the hue has to go by itself at the next drawing.
    WarMode() = false;
    EXPECT_EQ(FullRender(), peace) << "out of war mode the notoriety hue goes";
    ForgetArtEntries();
}

// A mobile dragged out of the view pulls its status bar off under the pointer, and the bar takes the
// button's release: the view is done with that press, and the double click that follows in it is
// whole, its first click not taken for the release it never saw.
TEST_F(WorldViewActions, AfterAMobileIsDraggedOutTheNextDoubleClickIsWhole) {
    constexpr uint16_t CrateGraphic = 0x200;
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter art;
    art.Add(0x4000 + CrateGraphic, testkit::EncodeRleArt(20, 20, std::vector<uint16_t>(20 * 20, 0x1234)));
    art.Write(Install() / "artidx.mul", Install() / "art.mul");
    testkit::WriteDemoAnimations(Install());
    ForgetArtEntries();
    OpenTableAsWritten();
    MobTypes::Apply("400 HUMAN 0\n");
    CreateGameAreaGump();
    GameAreaGump* window = TheGameAreaGump();
    ASSERT_NE(window, nullptr);
    ThePlayerSession().PlayerSerial = PlayerSerial;

    auto* crate = new DynamicObject(0x40000501, CrateGraphic, 0);
    crate->PlaceAt(CentreX, CentreY, 0);
    const Point topLeft = ViewTopLeft();
    const Point onCrate{(crate->bounds.left + crate->bounds.right) / 2 - topLeft.x,
                        (crate->bounds.top + crate->bounds.bottom) / 2 - topLeft.y};
    Mobile* mobile = AddMobile(0x202, 1);
    mobile->direction = 2;
    mobile->AddToGrid();
    FullRender();
    Point onMobile{-1, -1};
    for (int32_t y = 0; y < Height && onMobile.x < 0; ++y) {
        for (int32_t x = 0; x < Width && onMobile.x < 0; ++x) {
            if (PickObjectAtViewPoint(x, y, true) == mobile) {
                onMobile = {x, y};
            }
        }
    }
    ASSERT_GE(onMobile.x, 0);
    // The pointer rests on the crate before the press, so the crate, not the mobile, is what was
    // last hovered when the drag begins.
    window->OnMouseHover(onCrate.x, onCrate.y);
    ASSERT_EQ(window->HoveredObject(), crate);

    static int pulledOff = 0;
    // A static is initialised once per process, so a repeated run needs this.
    pulledOff = 0;
    const auto pulling = MobileDraggedOut().Subscribe([](DynamicObject*) { ++pulledOff; });
    window->OnLButtonDown(onMobile.x, onMobile.y);
    // No release follows this drag, as the window never sees one. A press still remembered here
    // would spoil the first click below.
    window->OnMouseDrag(onMobile.x + 40, onMobile.y + 40);
    MobileDraggedOut().Unsubscribe(pulling);
    ASSERT_EQ(pulledOff, 1) << "the press dragged the mobile out";

    // Drops whatever the drag sent, leaving the double click's packet alone to compare.
    DestroyAllConnections();
    CreateMainConnection();
    for (int click = 0; click < 2; ++click) {
        window->OnLButtonDown(onCrate.x, onCrate.y);
        window->OnLButtonUp(onCrate.x, onCrate.y);
    }
    // Two presses and releases make one use packet. Were the first taken for the missing release,
    // only a single click would be left and the use request would not be sent.
    EXPECT_EQ(Sent(), std::vector<std::vector<uint8_t>>{Request(0x06, crate->Serial())})
        << "the double click uses the crate";
    ForgetArtEntries();
}

TEST_F(WorldViewActions, TheWindowStartsHiddenAndCoversExactlyTheView) {
    CreateGameAreaGump();
    GameAreaGump* window = TheGameAreaGump();
    ASSERT_NE(window, nullptr);
    CreateGameAreaGump();
    EXPECT_EQ(TheGameAreaGump(), window) << "only one";
    EXPECT_FALSE(window->IsVisible());
    EXPECT_STREQ(window->GetName(), "map gump");
    EXPECT_FALSE(window->IsClosedByCloseAll());
    EXPECT_TRUE(window->HitTest(0, 0));
    EXPECT_TRUE(window->HitTest(Width - 1, Height - 1));
    // The right and bottom edges are exclusive: Width - 1 is inside, Width is not.
    EXPECT_FALSE(window->HitTest(Width, 0));
    EXPECT_FALSE(window->HitTest(0, -1));
    ShowGameAreaGump(true);
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(WorldViewActions, EdgeStripsFrameTheViewAndDragItWithinTheGameArea) {
    CreateGameAreaEdges();
    // The strips come in the order top, bottom, left, right.
    const std::array<GameAreaEdgeGump*, 4> strips = GameAreaEdges();
    for (GameAreaEdgeGump* strip : strips) {
        ASSERT_NE(strip, nullptr);
        EXPECT_STREQ(strip->GetName(), "GameAreaEdgeGump");
    }
    // Without the strip arts their sizes are 0: the strips are empty and painting must not hang.
    EXPECT_EQ(strips[0]->Left(), 0);
    EXPECT_EQ(strips[0]->Width(), Width);
    EXPECT_EQ(strips[1]->Top(), Height);
    EXPECT_EQ(strips[3]->Left(), Width);
    EXPECT_EQ(strips[2]->Height(), Height);

    struct Case {
        const char* name;
        Size area;
        Point start;
        int32_t moveX, moveY;
        Point end;
    };
    // The offset stays between 0 and the area's size less the view's. With 100 to spare, 10 - 50
    // stops at 0 and 90 + 50 at 100; with none to spare it stays at 0.
    const Case cases[] = {
        {"an area the view's size never moves", {Width, Height}, {0, 0}, 30, 30, {0, 0}},
        {"inside a larger area it follows", {Width + 100, Height + 100}, {10, 10}, 20, 5, {30, 15}},
        {"stops at the left and top", {Width + 100, Height + 100}, {10, 10}, -50, -50, {0, 0}},
        {"stops at the right and bottom", {Width + 100, Height + 100}, {90, 90}, 50, 50, {100, 100}},
    };
    GameAreaEdgeGump* strip = strips[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::SetDisplayGeometry({c.area.width, c.area.height}, c.start);
        strip->OnLButtonDown(5, 5);
        strip->OnMouseDrag(5 + c.moveX, 5 + c.moveY);
        strip->OnLButtonUp(5, 5);
        EXPECT_EQ(TheDisplayGeometry().GameAreaOffset.x, c.end.x);
        EXPECT_EQ(TheDisplayGeometry().GameAreaOffset.y, c.end.y);
        strip->OnMouseDrag(50, 50);
        EXPECT_EQ(TheDisplayGeometry().GameAreaOffset.x, c.end.x) << "released: no more moves";
    }
}

} // namespace

TEST_F(WorldViewActions, EdgeStripsTileTheirArtAroundTheView) {
    constexpr uint16_t A = 0x1111, B = 0x2222, C = 0x3333;
    testkit::WriteRequiredDataFiles(Install());
    testkit::IndexWriter gumps;
    // 2700: 7 x 3 across; 2701: 4 x 9 down.
    std::vector<uint16_t> across;
    // The art's first column is A and the rest B, so a new piece shows as an A in the row.
    for (int32_t i = 0; i < 7 * 3; ++i) {
        across.push_back(i % 7 == 0 ? A : B);
    }
    testkit::AddGumpArt(gumps, GameAreaEdgeGump::HorizontalArt, 7, 3, across);
    std::vector<uint16_t> down;
    for (int32_t i = 0; i < 4 * 9; ++i) {
        down.push_back(i / 4 == 0 ? A : C);
    }
    testkit::AddGumpArt(gumps, GameAreaEdgeGump::VerticalArt, 4, 9, down);
    gumps.Write(Install() / "gumpidx.mul", Install() / "gumpart.mul");
    OpenTableAsWritten();
    CreateGameAreaEdges();
    const std::array<GameAreaEdgeGump*, 4> strips = GameAreaEdges();
    struct Geometry {
        int32_t x, y, width, height;
    };
    // The horizontal strips also cover the corners: 4 pixels of side strip at either end give a
    // start of -4 and a width of Width + 8. Their own height of 3 puts the top one at -3.
    const Geometry expected[] = {
        {-4, -3, Width + 8, 3},
        {-4, Height, Width + 8, 3},
        {-4, 0, 4, Height},
        {Width, 0, 4, Height},
    };
    for (size_t i = 0; i < strips.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(strips[i], nullptr);
        EXPECT_EQ(strips[i]->Left(), expected[i].x);
        EXPECT_EQ(strips[i]->Top(), expected[i].y);
        EXPECT_EQ(strips[i]->Width(), expected[i].width);
        EXPECT_EQ(strips[i]->Height(), expected[i].height);
        EXPECT_FALSE(strips[i]->UsesTransparency());
    }
    // The top strip's first row: a piece every 7 pixels, the last cut at the strip's end.
    const Image16* top = strips[0]->LayerPicture(0);
    ASSERT_NE(top, nullptr);
    for (int32_t x = 0; x < top->width; ++x) {
        // A stands at 0, 7, 14 and so on; a last piece that does not fit is cut and not squeezed,
        // so the pattern holds to the end.
        EXPECT_EQ(top->pixels[static_cast<size_t>(x)], x % 7 == 0 ? A : B) << x;
    }
    // The left strip: a piece every 9 rows.
    const Image16* left = strips[2]->LayerPicture(0);
    ASSERT_NE(left, nullptr);
    for (int32_t y = 0; y < left->height; ++y) {
        // Looks at the first pixel of a row: y times the width is its index, and A returns at rows
        // 0, 9, 18.
        EXPECT_EQ(left->pixels[static_cast<size_t>(y * left->width)], y % 9 == 0 ? A : C) << y;
    }
}
