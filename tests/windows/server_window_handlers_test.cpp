/*
 * Feeds hand-built server packets to the handlers that open and change windows, prompts, targets,
 * trades and shops. It then checks the returned status together with what the handler left behind:
 * windows in the gump list, packets queued on the main connection, recorded stub calls and the
 * shared network state. The base fixture resets the process-wide state, installs hooks that record
 * instead of acting, and creates the connection; derived fixtures add a temporary settings folder
 * or an installation with fonts and art. Many tests send a well-formed packet first and then one
 * whose lengths or counts do not match its bytes, which has to come back as Malformed. The last
 * test cuts whole packets at each possible length and compares snapshots of the state around the
 * call.
 */
#include "chat/filter_lists.h"
#include "chat/incoming_speech.h"
#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "display/display_geometry.h"
#include "net/account_session.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/game_requests.h"
#include "net/network_state.h"
#include "net/packet_length_table.h"
#include "resources/ascii_font.h"
#include "resources/image16.h"
#include "resources/unicode_font.h"
#include "settings/options.h"
#include "settings/paced_preferences.h"
#include "settings/preferences.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "testkit/file_bytes.h"
#include "testkit/install_fixture.h"
#include "testkit/temp_install.h"
#include "tests/net/server_packet.h"
#include "ui/application_requests.h"
#include "ui/button.h"
#include "ui/close_groups.h"
#include "ui/desktop_layout.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/toggle_control.h"
#include "ui/window_list_state.h"
#include "view/target_answers.h"
#include "windows/books/book_gump.h"
#include "windows/books/book_handlers.h"
#include "windows/character/paperdoll_handlers.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/containers/shop_handlers.h"
#include "windows/containers/trade_gump.h"
#include "windows/containers/trade_handlers.h"
#include "windows/desktop/window_openers.h"
#include "windows/help/tip_handlers.h"
#include "windows/maps/course_gump.h"
#include "windows/maps/map_handlers.h"
#include "windows/server/prompt_handlers.h"
#include "windows/server/server_menus.h"
#include "windows/server/server_requested_windows.h"
#include "windows/server/server_window_handlers.h"
#include "windows/server/target_handlers.h"
#include "windows/server/web_page_offer.h"
#include "windows/social/bulletin_board_gump.h"
#include "windows/social/bulletin_board_handlers.h"
#include "world/container.h"
#include "world/land_tiles.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/play_state.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include "windows/character/paperdoll_gump.h"

#include "windows/help/tips_gump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tests also use the number after MobileSerial and the one after ItemSerial for a second object,
// so these values have to stay more than one apart from each other and from the trade and shop
// serials written out further down.
constexpr uint32_t MobileSerial = 0x00000020u;
constexpr uint32_t PlayerSerial = 0x00000005u;
constexpr uint32_t ItemSerial = 0x40000010u;

using Bytes = std::vector<uint8_t>;

// A window of a chosen kind that shows an object, standing for the windows the handlers look for.
class KindWindow : public Gump {
  public:
    // Sets the kind and nothing else, so code that asks Is(kind) accepts the window although it is
    // a plain Gump in C++ terms. It is not in the gump list until the caller links it.
    KindWindow(GumpKind kind, WorldObject* owner) : Gump(10, 10, owner, 1, 20, 20) { AddKind(kind); }
};

// The hooks are lambdas without captures and the helpers are free functions, so the flag is a
// function-local static that both sides reach by reference. It outlives a single test, which is
// why SetUp and Fresh clear it.
bool& TargetingHookState() {
    static bool active = false;
    return active;
}

// Collects the addresses handed to the browser hook, in order. Like the targeting flag it lives as
// long as the process and has to be cleared between tests.
std::vector<std::string>& OpenedUrls() {
    static std::vector<std::string> urls;
    return urls;
}

// Base of the handler tests. It gives them an empty world, recording hooks and a connection whose
// queued bytes can be read back as separate packets.
class ServerWindowHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first, so that the hooks, subscriptions and connection set below belong
        // to the state the test runs in.
        ResetProcessState();
        // AddMobile puts its mobiles at 100, 101, which is one tile away from this centre.
        TerrainCentre() = {100, 100, 0};
        TargetingHookState() = false;
        OpenedUrls().clear();
        ApplicationRequests& shell = TheApplicationRequests();
        shell.beginTargeting = [] { TargetingHookState() = true; };
        shell.endTargeting = [] { TargetingHookState() = false; };
        // Reports success as a browser that opened the page would, while the address is merely
        // noted down.
        shell.openUrlInBrowser = [](const char* url) {
            OpenedUrls().emplace_back(url);
            return true;
        };
        // These two subscriptions carry target events to other parts. Through the first, a mobile
        // picked as the last target gets its marker and the status request that goes with it;
        // through the second, a cancelled target releases the input waiting for a name. The target
        // tests below check both results.
        LastTargetChanged().Subscribe(ShowLastTarget);
        TargetCancelled().Subscribe(ClearNameReplyInput);
        // TakeSentPackets dereferences the main connection without a check, so it has to exist
        // before a test body starts.
        CreateMainConnection();
    }
    void TearDown() override { ResetProcessState(); }
    // Back to an empty world between the steps of one test, keeping the fixture's hooks.
    static void Fresh() {
        // Takes the front window again after each Close instead of walking the siblings, because
        // closing changes the list. The loop ends only if Close takes the window out of the front
        // position.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        // Closed windows are flushed before the world model is reset, as a window can have a world
        // object as its owner.
        FlushClosedGumps();
        ResetWorldModel();
        ResetPlayState();
        TheNetworkState().Reset();
        TerrainCentre() = {100, 100, 0};
        ThePlayerSession().PlayerSerial = 0;
        TargetingHookState() = false;
        OpenedUrls().clear();
        IgnoreList().clear();
        StubCalls().clear();
    }

    // The packets queued on the main connection since the last call.
    static std::vector<Bytes> TakeSentPackets() {
        // Splits the connection's send buffer into packets by walking from id to id. The length
        // comes from the packet length table, or from the packet itself when the id has variable
        // length. The packets are copied out before the connection is reset, so the result stays
        // valid afterwards.
        std::vector<Bytes> packets;
        const uint8_t* bytes = TheMainConnection()->SendBuffer();
        size_t at = 0;
        while (at < TheMainConnection()->SendCount()) {
            size_t length = TableLengthOf(bytes[at]);
            if (IsVariableLengthId(bytes[at])) {
                // The length field follows the id with its high byte first and counts the whole
                // packet, id included. The bytes 6F 00 11 give (0x00 << 8) | 0x11 = 17, so the
                // next packet starts 17 bytes further on.
                length = (size_t{bytes[at + 1]} << 8) | bytes[at + 2];
            }
            packets.emplace_back(bytes + at, bytes + at + length);
            // The walk relies on a length above zero for each queued id; a zero would leave it
            // standing on the same byte.
            at += length;
        }
        // Empties the buffer, so a following call sees just the packets queued after this one.
        // Calling the function and ignoring the result is therefore a way to drop earlier packets.
        TheMainConnection()->Reset();
        return packets;
    }

    // Brings a mobile into the world through UpdateWorldObject and then looks it up by serial,
    // rather than constructing it directly. The result is null when the serial leads to no object
    // or to one that is not a mobile. The graphic 400 and the place 100, 101, 5 come back in the
    // expected target answers.
    static Mobile* AddMobile(uint32_t serial) {
        ObjectDescription description;
        description.serial = serial;
        description.graphic = 400;
        description.x = 100;
        description.y = 101;
        description.z = 5;
        UpdateWorldObject(description);
        DynamicObject* object = FindObjectBySerial(serial);
        return object != nullptr && object->IsMobile() ? static_cast<Mobile*>(object) : nullptr;
    }

    static bool Called(const std::string& call) {
        const std::vector<std::string>& calls = StubCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static bool CalledStartingWith(const std::string& prefix) {
        return std::any_of(StubCalls().begin(), StubCalls().end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }
    // Counts by the kind a window carries, not by its C++ class, and takes in the windows that
    // GumpsFrontToBack lists at that moment.
    static int CountWindows(GumpKind kind) {
        const std::vector<Gump*> windows = GumpsFrontToBack();
        return static_cast<int>(
            std::count_if(windows.begin(), windows.end(), [&](Gump* g) { return g->Is(kind); }));
    }
};

// Builds the expected reply to a target request. It has 1 + 1 + 4 + 1 + 4 + 4 * 2 = 19 bytes, the
// same size as the request, whose last 12 bytes the tests fill with zeros where the reply carries
// serial, x, y, z and graphic.
Bytes TargetAnswer(uint8_t type, uint32_t cursor, uint8_t flags, uint32_t serial, uint16_t x, uint16_t y,
                   uint16_t z, uint16_t graphic) {
    return ServerPacket(0x6C)
        .U8(type)
        .U32(cursor)
        .U8(flags)
        .U32(serial)
        .U16(x)
        .U16(y)
        .U16(z)
        .U16(graphic)
        .Bytes();
}

// Sends a request and then a cancel with a different id. The reply must name the first request,
// because the server matches an answer to the cursor it asked for.
TEST_F(ServerWindowHandlers, TargetRequestIsStoredAndCancelNamesThePreviousRequest) {
    ASSERT_EQ(Feed(HandleTargetPacket, ServerPacket(0x6C).U8(1).U32(0xA1B2C3D4u).U8(0).Fixed("", 12)),
              PacketStatus::Handled);
    EXPECT_TRUE(TargetingHookState());
    EXPECT_EQ(TheNetworkState().TargetRequest.cursorId, 0xA1B2C3D4u);
    EXPECT_EQ(TheNetworkState().TargetRequest.type, 1);
    EXPECT_TRUE(TakeSentPackets().empty());

    // Flags 3 from the server: the answer carries the stored request, not the cancelling packet's id.
    TheNetworkState().TargetRequest.cursorFlags = 2;
    // The test owns this input. It is registered as the one waiting for a name so that the cancel
    // has something to release.
    auto* waiting = new InputControl(0, 0, 80, 20, EntryMode::Text, 30, 1, 0, true, false, false);
    SetNameReplyInput(waiting);
    ASSERT_EQ(Feed(HandleTargetPacket, ServerPacket(0x6C).U8(0).U32(0x99u).U8(3).Fixed("", 12)),
              PacketStatus::Handled);
    const std::vector<Bytes> sent = TakeSentPackets();
    ASSERT_EQ(sent.size(), 1u);
    // Both coordinates are 0xFFFF and the serial is 0, as nothing was picked. The flags are the 2
    // put into the stored request just before, not the 3 of the cancelling packet, and the id is
    // 0xA1B2C3D4 rather than 0x99.
    EXPECT_EQ(sent[0], TargetAnswer(0, 0xA1B2C3D4u, 2, 0, 0xFFFF, 0xFFFF, 0, 0));
    EXPECT_FALSE(TargetingHookState());
    EXPECT_EQ(TheNetworkState().TargetRequest.cursorFlags, 0);
    EXPECT_EQ(NameReplyInput(), nullptr) << "the entry waits for no name any more";
    // Deleted only after the check above has shown that the name reply no longer points to it.
    delete waiting;
}

// Picks four sorts of object under the same request and compares the reply, the remembered last
// target and the status request that a marker causes.
TEST_F(ServerWindowHandlers, TargetAnswersByWhatWasPicked) {
    ThePlayerSession().PlayerSerial = PlayerSerial;
    Mobile* mobile = AddMobile(MobileSerial);
    ASSERT_TRUE(CreatePlayerMobile(PlayerSerial));
    Mobile* player = ThePlayer();
    // The player gets the same place, height and graphic as the other mobile, so their two replies
    // differ in the serial alone and a mix-up of the two would show.
    player->x = 100;
    player->y = 101;
    player->z = 5;
    player->SetGraphic(400);
    ASSERT_NE(mobile, nullptr);
    ASSERT_NE(player, nullptr);
    LandTile* land = NewLandTile(3, {120, 121, -4});
    StaticObject* tile = NewStaticObject(0x0EED);
    tile->x = 130;
    tile->y = 131;
    tile->z = 7;

    // The fields after the reply describe the remembered target: kind 1 is a mobile, 2 is land, 3
    // is a static, and 0 means that nothing was remembered. The serial 0xFFFFFFFF stands wherever
    // no mobile was remembered.
    struct Case {
        const char* what;
        WorldObject* object;
        Bytes answer;
        int32_t lastKind;
        uint32_t lastSerial;
        bool marker;
    };
    // Heights travel as 16 unsigned bits in two's complement, so -4 is sent as 65536 - 4 = 65532,
    // or 0xFFFC.
    const uint16_t landZ = static_cast<uint16_t>(-4);
    const std::vector<Case> cases = {
        {"land", land, TargetAnswer(1, 77, 1, 0, 120, 121, landZ, 0), 2, 0xFFFFFFFFu, false},
        {"mobile", mobile, TargetAnswer(0, 77, 1, MobileSerial, 100, 101, 5, 400), 1, MobileSerial, true},
        {"the player keeps the last target", player, TargetAnswer(0, 77, 1, PlayerSerial, 100, 101, 5, 400),
         0, 0xFFFFFFFFu, false},
        {"static", tile, TargetAnswer(1, 77, 1, 0, 130, 131, 7, 0x0EED), 3, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last target and the request are set anew for each case. Otherwise the player case,
        // which expects kind 0, would see the mobile remembered in the case before it.
        TheNetworkState().LastTarget = {};
        // The request has type 0, yet land and static are expected to answer with type 1: the type
        // in the reply follows from what was picked.
        TheNetworkState().TargetRequest = {.cursorId = 77, .type = 0, .cursorFlags = 1};
        TargetingHookState() = true;
        StubCalls().clear();
        SendTargetReplyForObject(c.object);
        // A mobile picked as the last target also gets its marker, which asks for its status.
        std::vector<Bytes> sent = TakeSentPackets();
        // std::erase_if returns how many packets it removed. Status requests, id 0x34, are taken
        // out and counted first, so that the check for exactly one packet applies to the target
        // reply alone.
        const size_t statusRequests =
            std::erase_if(sent, [](const Bytes& packet) { return !packet.empty() && packet[0] == 0x34; });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.answer);
        EXPECT_EQ(TheNetworkState().LastTarget.kind, c.lastKind);
        EXPECT_EQ(TheNetworkState().LastTarget.serial, c.lastSerial);
        EXPECT_EQ(statusRequests != 0, c.marker) << "the marker asks for the target's status";
        EXPECT_FALSE(TargetingHookState());
        // A sent answer uses the request up, so its flags go back to 0 and the targeting hook is
        // switched off.
        EXPECT_EQ(TheNetworkState().TargetRequest.cursorFlags, 0);
    }
    // A null object is accepted and sends nothing.
    SendTargetReplyForObject(nullptr);
    EXPECT_TRUE(TakeSentPackets().empty());
    // The two tiles were made directly by this test and are released by it; the mobiles live in
    // the world model and go with the fixture's reset.
    land->Release();
    tile->Release();
}

// Covers the two requests that place something under the cursor. Neither may overwrite the stored
// flags, and the list form has to prove that its objects are present before it starts targeting.
TEST_F(ServerWindowHandlers, PlacementTargetsKeepTheStoredFlagsAndBoundTheirObjectList) {
    // A value that this packet does not bring, so finding 2 again afterwards shows that the
    // handler left the field alone.
    TheNetworkState().TargetRequest.cursorFlags = 2;
    ASSERT_EQ(Feed(HandleMultiTargetPacket, ServerPacket(0x99)
                                                .U8(1)
                                                .U32(0x1234)
                                                .U32(0)
                                                .U16(0)
                                                .U16(0)
                                                .U16(0)
                                                .U16(0)
                                                .U16(0x13)
                                                .U16(1)
                                                .U16(2)
                                                .U16(3)),
              PacketStatus::Handled);
    EXPECT_TRUE(TargetingHookState());
    EXPECT_EQ(TheNetworkState().TargetRequest.cursorId, 0x1234u);
    EXPECT_EQ(TheNetworkState().TargetRequest.cursorFlags, 2);

    TargetingHookState() = false;
    // The count says 2, but the five 16-bit values after it make up one object of 10 bytes. The
    // handler has to notice the missing second one before it stores the new id 0x55.
    const ServerPacket objects = ServerPacket(0xB4, true)
                                     .U8(0)
                                     .U32(0x55)
                                     .U16(0)
                                     .U16(0)
                                     .U16(0)
                                     .U16(2)
                                     .U16(0xEED)
                                     .U16(0)
                                     .U16(1)
                                     .U16(2)
                                     .U16(3);
    EXPECT_EQ(Feed(HandleObjectListTargetPacket, objects), PacketStatus::Malformed)
        << "second object missing";
    EXPECT_FALSE(TargetingHookState());
    // The id from the earlier accepted packet is still there, which shows that the refused one did
    // not get halfway.
    EXPECT_EQ(TheNetworkState().TargetRequest.cursorId, 0x1234u);
    // The largest count with no objects at all: 65535 objects of 10 bytes would need 655350 bytes,
    // far more than the packet has.
    EXPECT_EQ(Feed(HandleObjectListTargetPacket,
                   ServerPacket(0xB4, true).U8(0).U32(0x56).U16(0).U16(0).U16(0).U16(0xFFFF)),
              PacketStatus::Malformed);
    EXPECT_FALSE(TargetingHookState());
}

// The graphic of the first entry decides between a list of questions and a list of pictures. Later
// entries do not change that choice.
TEST_F(ServerWindowHandlers, MenusChooseTheirWindowByTheFirstEntry) {
    struct Case {
        const char* what;
        ServerPacket packet;
        PacketStatus status;
        const char* opened;
    };
    // After the two leading numbers come a title with a one-byte length, a one-byte entry count
    // and then the entries, each with a graphic, a second 16-bit value and a text with a one-byte
    // length. The malformed cases break one of these lengths or the count at a time.
    const std::vector<Case> cases = {
        {"first graphic 0 is a question even with pictures later",
         ServerPacket(0x7C, true)
             .U32(9)
             .U16(4)
             .U8(5)
             .Text("Title")
             .U8(2)
             .U16(0)
             .U16(0)
             .U8(2)
             .Text("No")
             .U16(0xEED)
             .U16(0)
             .U8(0),
         PacketStatus::Handled, "question 2"},
        {"pictures", ServerPacket(0x7C, true).U32(9).U16(4).U8(1).Text("P").U8(1).U16(0xEED).U16(5).U8(0),
         PacketStatus::Handled, "pictures"},
        {"no entries", ServerPacket(0x7C, true).U32(9).U16(4).U8(0).U8(0), PacketStatus::Handled,
         "question 0"},
        {"entry text past the end",
         ServerPacket(0x7C, true).U32(9).U16(4).U8(0).U8(1).U16(1).U16(0).U8(40).Text("x"),
         PacketStatus::Malformed, nullptr},
        {"count past the entries", ServerPacket(0x7C, true).U32(9).U16(4).U8(0).U8(255).U16(1).U16(0).U8(0),
         PacketStatus::Malformed, nullptr},
        {"title past the end", ServerPacket(0x7C, true).U32(9).U16(4).U8(200).Text("T"),
         PacketStatus::Malformed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Feed(HandleMenuPacket, c.packet), c.status);
        Gump* front = GumpList().front;
        std::string opened;
        // The window's class and its number of toggles are folded into one text. The first case
        // has two entries and gives "question 2", while a menu without entries still opens as
        // "question 0".
        if (auto* question = dynamic_cast<StringPickerGump*>(front)) {
            opened = "question " + std::to_string(question->ToggleCount());
        } else if (dynamic_cast<ObjPickerGump*>(front) != nullptr) {
            opened = "pictures";
        }
        // A null in the table means that no window may have opened, which matches the text staying
        // empty.
        EXPECT_EQ(opened, c.opened != nullptr ? c.opened : "");
        // Closing the windows here keeps the next case from taking an old window for its own
        // result.
        while (GumpList().front != nullptr) {
            GumpList().front->Close();
        }
    }
}

// Walks through text entries, the two forms of text prompt and server-described gumps, each with
// accepted packets followed by ones that end too early.
TEST_F(ServerWindowHandlers, EntriesPromptsAndServerGumps) {
    // After the first text the packet brings 1, 2 and 30. They come back below as permission to
    // cancel, the number mode and the maximum.
    EXPECT_EQ(Feed(HandleTextEntryPacket, ServerPacket(0xAB, true)
                                              .U32(7)
                                              .U16(3)
                                              .U16(4)
                                              .Text("Name")
                                              .U8(1)
                                              .U8(2)
                                              .U32(30)
                                              .U16(5)
                                              .Text("Words")),
              PacketStatus::Handled);
    auto* prompt = dynamic_cast<StringQueryGump*>(GumpList().front);
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(prompt->Entry(), nullptr);
    EXPECT_EQ(prompt->Entry()->Mode(), EntryMode::Number);
    EXPECT_EQ(prompt->Entry()->Maximum(), 30);
    EXPECT_TRUE(prompt->AllowsCancel());
    prompt->Close();

    // A text length of 65535 with four bytes behind it. The entry window was closed above, so an
    // empty list afterwards means that this packet opened nothing.
    EXPECT_EQ(Feed(HandleTextEntryPacket, ServerPacket(0xAB, true).U32(7).U16(3).U16(0xFFFF).Text("Name")),
              PacketStatus::Malformed);
    EXPECT_EQ(GumpList().front, nullptr);

    ASSERT_EQ(Feed(HandlePromptPacket, ServerPacket(0x9A, true).U32(11).U32(12).U32(0).Text("text")),
              PacketStatus::Handled);
    EXPECT_TRUE(TheNetworkState().PromptState.pending);
    EXPECT_FALSE(TheNetworkState().PromptState.unicode);
    EXPECT_EQ(TheNetworkState().PromptState.serial, 11u);
    EXPECT_EQ(TheNetworkState().PromptState.promptId, 12u);
    // The second prompt arrives while the first is unanswered and takes its place: the id changes
    // from 12 to 22 and the unicode mark is set.
    ASSERT_EQ(
        Feed(HandleUnicodePromptPacket, ServerPacket(0xC2, true).U32(21).U32(22).U32(0).Text("ENU").U8(0)),
        PacketStatus::Handled);
    EXPECT_TRUE(TheNetworkState().PromptState.unicode);
    EXPECT_EQ(TheNetworkState().PromptState.promptId, 22u);
    // Cleared by hand, so that a pending prompt found after the next packet could only have come
    // from that packet.
    TheNetworkState().PromptState = {};
    // The accepted packet had four bytes after its third number, the letters ENU and a zero. Here
    // there are two, so the fixed part is incomplete.
    EXPECT_EQ(Feed(HandleUnicodePromptPacket, ServerPacket(0xC2, true).U32(21).U32(22).U32(0).Text("EN")),
              PacketStatus::Malformed);
    EXPECT_FALSE(TheNetworkState().PromptState.pending);

    StubCalls().clear();
    // The layout "{page 0}" is 8 bytes long, as its length field says. Two texts follow, and their
    // lengths count 16-bit characters, not bytes: "hi" has length 2 and takes 4 bytes. The second
    // text is empty and still takes its length field.
    EXPECT_EQ(Feed(HandleGenericGumpPacket, ServerPacket(0xB0, true)
                                                .U32(1)
                                                .U32(2)
                                                .U32(30)
                                                .U32(40)
                                                .U16(8)
                                                .Text("{page 0}")
                                                .U16(2)
                                                .U16(2)
                                                .Wide(u"hi")
                                                .U16(0)),
              PacketStatus::Handled);
    ASSERT_EQ(CountWindows(GumpKind::GenericGump), 1);
    EXPECT_EQ(GumpList().front->Left(), 30);
    EXPECT_EQ(GumpList().front->Top(), 40);
    // Starts from an empty list again, because the accepted gump would otherwise still be open.
    Fresh();
    StubCalls().clear();
    // 65535 texts are announced and one empty text is present. The next packet fails in the other
    // direction: a single text of 500 characters that has just five.
    EXPECT_EQ(Feed(HandleGenericGumpPacket,
                   ServerPacket(0xB0, true).U32(1).U32(2).U32(0).U32(0).U16(0).U16(0xFFFF).U16(0)),
              PacketStatus::Malformed);
    EXPECT_EQ(
        Feed(HandleGenericGumpPacket,
             ServerPacket(0xB0, true).U32(1).U32(2).U32(0).U32(0).U16(0).U16(1).U16(500).Wide(u"short")),
        PacketStatus::Malformed);
    EXPECT_TRUE(StubCalls().empty());
}

// Follows one serial from unknown, to shown for the first time, to already shown. A complete
// packet counts as Handled in all three states, since the status judges the packet's form and not
// whether a window came of it.
TEST_F(ServerWindowHandlers, PaperdollOpensOnlyForAMobileAndOnlyOnce) {
    EXPECT_EQ(Feed(HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial).Fixed("Lord", 60).U8(3)),
              PacketStatus::Handled);
    EXPECT_EQ(CountWindows(GumpKind::PaperdollGump), 0) << "unknown serial";
    Mobile* mobile = AddMobile(MobileSerial);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(Feed(HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial).Fixed("Lord", 60).U8(3)),
              PacketStatus::Handled);
    EXPECT_EQ(CountWindows(GumpKind::PaperdollGump), 1);
    const auto* doll = gump_cast<PaperdollGump>(GumpList().front);
    ASSERT_NE(doll, nullptr);
    // The last byte is 3, binary 11, so bit 1 with the value 2 is set and items may be lifted.
    EXPECT_TRUE(doll->CanLift()) << "bit 1 lets items be lifted";
    EXPECT_EQ(doll->Title(), "Lord");
    // The same serial again, now with 0 as the last byte. The number of windows must stay at one.
    EXPECT_EQ(Feed(HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial).Fixed("Lord", 60).U8(0)),
              PacketStatus::Handled);
    EXPECT_EQ(CountWindows(GumpKind::PaperdollGump), 1) << "the open one is raised instead";
    // The name field has 59 of its 60 bytes and the byte after it is missing too, so the packet is
    // two bytes short.
    EXPECT_EQ(Feed(HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial).Fixed("Lord", 59)),
              PacketStatus::Malformed);
}

// Checks that the wish for a paperdoll outside the game view applies to the next paperdoll packet
// and is then used up, so a second mobile's window opens in the normal way.
TEST_F(ServerWindowHandlers, APaperdollAskedOutsideTheViewOpensThereOnce) {
    Mobile* first = AddMobile(MobileSerial);
    Mobile* second = AddMobile(MobileSerial + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Set before the packet arrives, because the handler consults it while it opens the window.
    RequestNextPaperdollOutside();
    ASSERT_EQ(Feed(HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial).Fixed("", 60).U8(0)),
              PacketStatus::Handled);
    const Gump* outside = GumpList().front;
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(TakePaperdollOutsideRequest()) << "the request was taken";
    ASSERT_EQ(Feed(HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial + 1).Fixed("", 60).U8(0)),
              PacketStatus::Handled);
    Gump* usual = GumpList().front;
    ASSERT_NE(usual, outside);
    // The normal position is noted before the window is moved, as the last check compares it with
    // the outside position.
    const int32_t usualLeft = usual->Left();
    const int32_t usualTop = usual->Top();
    // The second window is moved by the same placing function to find out where the outside
    // position is. This keeps the test free of fixed coordinates that would depend on the display
    // size.
    usual->PlaceOutsideGameView();
    EXPECT_EQ(outside->Left(), usual->Left()) << "the first went just outside the game view";
    EXPECT_EQ(outside->Top(), usual->Top());
    EXPECT_TRUE(usualLeft != outside->Left() || usualTop != outside->Top())
        << "the next one opened at its usual place";
}

// Sends one sign packet twice. The owner object ties the sign to its serial, and that lets the
// second packet find the sign already open.
TEST_F(ServerWindowHandlers, SecondSignOfAnObjectOpensNothing) {
    AddMobile(MobileSerial);
    const ServerPacket sign =
        ServerPacket(0x8B, true).U32(MobileSerial).U16(0x64).U16(3).Text("Inn").U16(4).Text("Rest");
    EXPECT_EQ(Feed(HandleSignPacket, sign), PacketStatus::Handled);
    ASSERT_EQ(CountWindows(GumpKind::SignGump), 1);
    EXPECT_EQ(GumpList().front->Left(), 100);
    EXPECT_EQ(GumpList().front->Top(), 100);
    EXPECT_EQ(GumpList().front->OwnerObject(), FindObjectBySerial(MobileSerial));
    StubCalls().clear();
    EXPECT_EQ(Feed(HandleSignPacket, sign), PacketStatus::Handled);
    EXPECT_EQ(CountWindows(GumpKind::SignGump), 1) << "the object's sign is open";
    EXPECT_TRUE(StubCalls().empty());
    // The second text claims 9 bytes and has 2. The first text is complete, so the handler has to
    // read on to the end before it opens anything.
    EXPECT_EQ(Feed(HandleSignPacket,
                   ServerPacket(0x8B, true).U32(0).U16(0x64).U16(3).Text("Inn").U16(9).Text("Re")),
              PacketStatus::Malformed);
    EXPECT_TRUE(StubCalls().empty());
}

// The offered address's box, answered with its button (what a click on it runs).
void ClickOpen() {
    // Does nothing when no offer is waiting, so the tests can call it after refused addresses as
    // well. The closed box is then flushed, and Waiting returns null again.
    if (WebPageOffer* offer = WebPageOffer::Waiting()) {
        WaitingGump::OnCancelLogout(offer);
    }
    FlushClosedGumps();
}

// An address has to pass two gates: the handler accepts or refuses its form, and the player's
// click releases it. The hook's list is checked before and after the click to tell the two apart.
TEST_F(ServerWindowHandlers, OnlyWebAddressesReachTheBrowser) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Accepted are plain http and https addresses. Refused are other schemes, an address followed
    // by a space and an option, one wrapped in quotes, and an empty one.
    const std::vector<Case> cases = {
        {"https://example.com/news?id=3", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://example.com/ --new-window", false},
        {"\"http://example.com\"", false},
        {"mailto:someone@example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        OpenedUrls().clear();
        const PacketStatus status = Feed(HandleWebPagePacket, ServerPacket(0xA5, true).Text(c.url).U8(0));
        // An address that is not acceptable counts as a malformed packet, although its bytes are
        // complete.
        EXPECT_EQ(status, c.opened ? PacketStatus::Handled : PacketStatus::Malformed);
        EXPECT_TRUE(OpenedUrls().empty()) << "nothing opens before the player clicks";
        EXPECT_EQ(WebPageOffer::Waiting() != nullptr, c.opened);
        ClickOpen();
        // The click is made for refused addresses too; the list must then still be empty, which
        // shows that no offer had been kept behind the scenes.
        EXPECT_EQ(OpenedUrls(), c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(WebPageOffer::Waiting(), nullptr);
    }
    // Without a NUL the address runs to the packet's end.
    OpenedUrls().clear();
    EXPECT_EQ(Feed(HandleWebPagePacket, ServerPacket(0xA5, true).Text("https://example.com")),
              PacketStatus::Handled);
    ClickOpen();
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://example.com"});
}

// While one offer waits, further ones are accepted as packets but dropped, so 500 packets leave a
// single box and the first address stays in it.
TEST_F(ServerWindowHandlers, AFloodOfWebPagesLeavesOneWaitingForTheClick) {
    for (int i = 0; i < 500; ++i) {
        const std::string url = "https://example.com/" + std::to_string(i);
        EXPECT_EQ(Feed(HandleWebPagePacket, ServerPacket(0xA5, true).Text(url).U8(0)), PacketStatus::Handled);
    }
    EXPECT_TRUE(OpenedUrls().empty());
    EXPECT_EQ(GumpsFrontToBack().size(), 1u);
    ASSERT_NE(WebPageOffer::Waiting(), nullptr);
    EXPECT_EQ(WebPageOffer::Waiting()->Url(), "https://example.com/0")
        << "the address shown is the one opened";
    ClickOpen();
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://example.com/0"});

    // A right click dismisses the box without opening; the next address waits again.
    Feed(HandleWebPagePacket, ServerPacket(0xA5, true).Text("https://example.com/later").U8(0));
    ASSERT_NE(WebPageOffer::Waiting(), nullptr);
    // A right click closes the box without passing the address to the hook.
    WebPageOffer::Waiting()->OnRButtonUp(0, 0);
    FlushClosedGumps();
    EXPECT_EQ(WebPageOffer::Waiting(), nullptr);
    Feed(HandleWebPagePacket, ServerPacket(0xA5, true).Text("https://example.com/again").U8(0));
    ClickOpen();
    // The list was not cleared after the first click, so it holds the first address and the last
    // one. The dismissed address ending in "later" is missing between them.
    EXPECT_EQ(OpenedUrls(), (std::vector<std::string>{"https://example.com/0", "https://example.com/again"}));
}

// Adds a temporary working folder and a clock the test moves itself, because tip packets can write
// numbers to the settings file and do so at limited intervals.
class TipPreferences : public ServerWindowHandlers {
  protected:
    void SetUp() override {
        ServerWindowHandlers::SetUp();
        // The old folder is remembered before the change, so that TearDown can return to it.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        ThePreferenceState().firstReadDone = true;
    }
    void TearDown() override {
        // The process leaves the temporary folder before folder_ is destroyed with the fixture;
        // Windows does not remove a folder that is a process's current one.
        std::filesystem::current_path(previous_);
        ServerWindowHandlers::TearDown();
    }
    // Gives an empty text when the file has not been written yet, so a search in it simply finds
    // nothing and needs no special case.
    std::string Preferences() const {
        const auto path = folder_.File("qx.cfg");
        return std::filesystem::exists(path) ? testkit::ReadText(path) : std::string();
    }
    // The open tips window as "x y lines tip|notice", closed once read; empty when none is open.
    static std::string TakeTipsWindow() {
        // Takes the first tips window from the front and reports it as one text, for example "200
        // 100 3 tip" for a tip at 200, 100 with three lines. It returns right after the Close, so
        // the loop does not go on from a window that has left the list.
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (auto* tips = gump_cast<TipsGump>(gump)) {
                const std::string seen = std::to_string(tips->Left()) + " " + std::to_string(tips->Top()) +
                                         " " + std::to_string(tips->LineCount()) +
                                         (tips->IsTip() ? " tip" : " notice");
                tips->Close();
                FlushClosedGumps();
                return seen;
            }
        }
        return {};
    }
    testkit::TempInstall folder_;
    std::filesystem::path previous_;
    // Stands in for the real time. The tests advance it by exact numbers of milliseconds to reach
    // either side of the writing gap.
    testkit::FakeClock clock_;
};

// The first byte of the packet chooses the treatment: 1 stores a version number without a window,
// 0 opens a tip and stores its number, 2 opens a notice and stores nothing.
TEST_F(TipPreferences, TipKindsChooseWindowAndPreference) {
    EXPECT_EQ(Feed(HandleTipPacket, ServerPacket(0xA6, true).U8(1).U32(42).U16(4).Text("News")),
              PacketStatus::Handled);
    EXPECT_EQ(TakeTipsWindow(), "") << "a version notice opens nothing";
    EXPECT_NE(Preferences().find("CurrentVer=42"), std::string::npos);
    EXPECT_EQ(Preferences().find("LastTip"), std::string::npos);

    // A number was written a moment ago. Without this step the next one would still fall inside
    // the minimum gap and be held in memory, and LastTip would not be in the file yet.
    clock_.Advance(PacedPreferences::MinimumGapMs);
    // The text has 3 + 1 + 3 + 1 + 1 = 9 bytes, and its two carriage returns split it into the
    // three lines reported below.
    EXPECT_EQ(Feed(HandleTipPacket, ServerPacket(0xA6, true).U8(0).U32(7).U16(9).Text("one\rtwo\r3")),
              PacketStatus::Handled);
    EXPECT_EQ(TakeTipsWindow(), "200 100 3 tip");
    EXPECT_NE(Preferences().find("LastTip=7"), std::string::npos);
    EXPECT_EQ(ThePreferenceState().lastTip, 7) << "the arrows ask for the tips next to this one";

    StubCalls().clear();
    EXPECT_EQ(Feed(HandleTipPacket, ServerPacket(0xA6, true).U8(2).U32(8).U16(1).Text("x")),
              PacketStatus::Handled);
    EXPECT_EQ(TakeTipsWindow(), "20 20 1 notice");
    // Searches for the number alone, so it would be found under whichever name it had been stored.
    EXPECT_EQ(Preferences().find("=8"), std::string::npos) << "other kinds store nothing";
}

// A server that sends a new number with every packet gets the settings file rewritten once in a
// while: the number is kept in memory meanwhile, and written at the latest when the configuration is
// written at logout.
TEST_F(TipPreferences, NumbersInARowRewriteTheSettingsOnceInAWhile) {
    // Sends version numbers, the kind that opens no window, so hundreds of them leave the gump
    // list alone.
    const auto feed = [](uint32_t number) {
        return Feed(HandleTipPacket, ServerPacket(0xA6, true).U8(1).U32(number).U16(1).Text("x"));
    };
    ASSERT_EQ(feed(1), PacketStatus::Handled);
    // The line end belongs to the search text. Without it "CurrentVer=1" would also be found in
    // "CurrentVer=10" or "CurrentVer=100", and the checks after the long run could pass by
    // mistake.
    EXPECT_NE(Preferences().find("CurrentVer=1\r\n"), std::string::npos);
    for (uint32_t number = 2; number <= 500; ++number) {
        ASSERT_EQ(feed(number), PacketStatus::Handled);
    }
    // After 499 further numbers the file still holds the first one, since the clock has not moved
    // at all.
    EXPECT_NE(Preferences().find("CurrentVer=1\r\n"), std::string::npos);

    // One millisecond short of the gap nothing is written; the single millisecond added below
    // makes the write due. When it comes, it writes the latest number, 500, and skips those in
    // between.
    clock_.Advance(PacedPreferences::MinimumGapMs - 1);
    PacedPreferences::WriteDue(clock_.Now());
    EXPECT_NE(Preferences().find("CurrentVer=1\r\n"), std::string::npos) << "the gap has not passed";
    clock_.Advance(1);
    PacedPreferences::WriteDue(clock_.Now());
    EXPECT_NE(Preferences().find("CurrentVer=500\r\n"), std::string::npos);

    // The write just made starts a new gap, so 501 is held back in its turn until the
    // configuration is written.
    ASSERT_EQ(feed(501), PacketStatus::Handled);
    EXPECT_NE(Preferences().find("CurrentVer=500\r\n"), std::string::npos);
    // Writing the whole configuration does not wait for the gap, so a number held in memory gets
    // into the file here.
    WriteConfiguration();
    EXPECT_NE(Preferences().find("CurrentVer=501\r\n"), std::string::npos) << "the logout writes it";
}

TEST_F(TipPreferences, ANewPlayersTipOnALargeGameAreaOpensJustOutsideTheView) {
    // Kept so that the display can be put back at the end, since the test changes it for the whole
    // process.
    const DisplayGeometry usual = TheDisplayGeometry();
    testkit::SetDisplayGeometry({1280, 1024});
    // The placement beside the view is tied to this flag. The tips of the test before this one
    // opened at 200, 100 without it.
    TheDesktopLayout().newPlayer = true;
    ASSERT_EQ(Feed(HandleTipPacket, ServerPacket(0xA6, true).U8(0).U32(7).U16(3).Text("one")),
              PacketStatus::Handled);
    // The expected edges leave a margin of 5: 640 + 5 = 645 to the right, or 480 + 5 = 485 below.
    // One of the two is enough to keep the window off the view.
    const auto* tips = gump_cast<TipsGump>(GumpList().front);
    ASSERT_NE(tips, nullptr);
    // Just right of the 640 x 480 view or just below it, not over it.
    EXPECT_TRUE(tips->Left() == 645 || tips->Top() == 485) << tips->Left() << "," << tips->Top();
    TheDesktopLayout().newPlayer = false;
    TheDisplayGeometry() = usual;
}

// Checks the upper limit on rows and the lower limit on bytes, the first with a long valid text
// and the second with a text length the packet does not honour.
TEST_F(TipPreferences, TipRowsStopAtTheirLimitAndShortTextsAreRefused) {
    // 150 rows of five bytes make 750 bytes, with a matching length field. The packet is therefore
    // valid and the surplus rows are cut, which leaves 100.
    std::string lines;
    for (int i = 0; i < 150; ++i) {
        lines += "line\r";
    }
    EXPECT_EQ(
        Feed(HandleTipPacket,
             ServerPacket(0xA6, true).U8(0).U32(1).U16(static_cast<uint32_t>(lines.size())).Text(lines)),
        PacketStatus::Handled);
    EXPECT_EQ(TakeTipsWindow(), "200 100 100 tip");
    StubCalls().clear();
    // The length says 50 and five bytes follow. The kind is one that stores its number, so the
    // absence of 99 in the settings shows that the length is checked before the number is stored.
    EXPECT_EQ(Feed(HandleTipPacket, ServerPacket(0xA6, true).U8(1).U32(99).U16(50).Text("short")),
              PacketStatus::Malformed);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(Preferences().find("=99"), std::string::npos);
}

// The demo installation's fonts and art, for the book, shop and map windows the handlers open.
class DemoInstall : public InstallFixture {
  public:
    // GoogleTest's Test class leaves TestBody pure virtual. Defining it empty lets this fixture be
    // created as an ordinary member of another one instead of being run as a test.
    void TestBody() override {}
    // Begin and End open the inherited set-up and tear-down to the owning fixture. The files have
    // to be written after the folder has been set up and before the table is opened over them.
    void Begin() {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
    }
    void End() { InstallFixture::TearDown(); }
};

// For tests whose windows need real fonts and pictures. It holds the installation as a member,
// because it already derives from the handler fixture.
class InstalledWindowHandlers : public ServerWindowHandlers {
  protected:
    // The fresh state comes first: the installation's hooks go in after it.
    void SetUp() override {
        ServerWindowHandlers::SetUp();
        install.Begin();
    }
    void TearDown() override {
        // The process state is reset while the installation is still there, in the same order as
        // in SetUp and not in reverse.
        ServerWindowHandlers::TearDown();
        install.End();
    }
    DemoInstall install;
};

// Opens, closes and reopens a map's window and sends pin packets in both states. A pin packet
// reaches the map's list just when its window is open.
TEST_F(InstalledWindowHandlers, MapWindowsAndPins) {
    // Creating the object is enough to make it known by its serial: nothing else registers it, and
    // the handlers find it under ItemSerial.
    auto* map = new MapItem(ItemSerial, 0x14EB, 0, true);
    // The art number 5020 lies one below the first accepted value, 5021. The packet is complete,
    // so it counts as Handled even though no window opens.
    EXPECT_EQ(
        Feed(HandleMapDetailsPacket,
             ServerPacket(0x90).U32(ItemSerial).U16(5020).U16(0).U16(0).U16(10).U16(10).U16(200).U16(300)),
        PacketStatus::Handled);
    EXPECT_EQ(GumpList().front, nullptr) << "art below 5021";
    EXPECT_EQ(
        Feed(HandleMapDetailsPacket,
             ServerPacket(0x90).U32(ItemSerial).U16(5021).U16(0).U16(0).U16(10).U16(10).U16(200).U16(300)),
        PacketStatus::Handled);
    auto* course = gump_cast<CourseGump>(GumpList().front);
    ASSERT_NE(course, nullptr);
    // The last two numbers of the packet, 200 and 300, are the size of the map; the four before
    // them do not change it.
    EXPECT_EQ(course->MapWidth(), 200);
    EXPECT_EQ(course->MapHeight(), 300);
    EXPECT_EQ(map->mapWindow.Get(), course);

    // Pins change only while the map's window is open.
    course->Close();
    EXPECT_EQ(Feed(HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial).U8(1).U8(0).U16(100).U16(100)),
              PacketStatus::Handled);
    EXPECT_TRUE(map->pins.empty());
    EXPECT_EQ(
        Feed(HandleMapDetailsPacket,
             ServerPacket(0x90).U32(ItemSerial).U16(5021).U16(0).U16(0).U16(10).U16(10).U16(200).U16(300)),
        PacketStatus::Handled);
    course = gump_cast<CourseGump>(GumpList().front);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(Feed(HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial).U8(1).U8(0).U16(100).U16(100)),
              PacketStatus::Handled);
    ASSERT_EQ(map->pins.size(), 1u);
    // A pin is stored shifted against the packet's coordinates by 24 across and 31 down: 100 + 24
    // = 124 and 100 + 31 = 131.
    EXPECT_EQ(map->pins[0].x, 124);
    EXPECT_EQ(map->pins[0].y, 131);
    // Action 3 names pin 40 while the list holds one. The index is checked against the list, and
    // the packet is still Handled.
    EXPECT_EQ(Feed(HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial).U8(3).U8(40).U16(1).U16(1)),
              PacketStatus::Handled);
    EXPECT_EQ(map->pins[0].x, 124) << "a pin past the list changes nothing";
    // Action 7 with 1 switches editing on and shows the clear button with it.
    EXPECT_EQ(Feed(HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial).U8(7).U8(1).U16(0).U16(0)),
              PacketStatus::Handled);
    EXPECT_TRUE(course->IsEditing());
    EXPECT_TRUE(course->ClearButton()->IsVisible());
    // Action 5 empties the list. This also prepares the next check, where a pin that got through
    // would stand out.
    EXPECT_EQ(Feed(HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial).U8(5).U8(0).U16(0).U16(0)),
              PacketStatus::Handled);
    EXPECT_TRUE(map->pins.empty());
    // The action would add a pin, but the last coordinate is missing.
    EXPECT_EQ(Feed(HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial).U8(1).U8(0).U16(0)),
              PacketStatus::Malformed);
    EXPECT_TRUE(map->pins.empty());
}

// Sends both header forms and then page texts to one open book, and checks that refused packets
// leave the window's pages alone.
TEST_F(InstalledWindowHandlers, BookHeadersUpdateAnOpenBookAndPagesAreBounded) {
    auto* book = new Container(ItemSerial, 0xFF0, 0, true);
    // The title fills its 60-byte field with no room for a zero. The last byte is not used as
    // text, so 59 letters arrive in the window.
    const ServerPacket header = ServerPacket(0x93)
                                    .U32(ItemSerial)
                                    .U8(1)
                                    .U8(0)
                                    .U16(8)
                                    .Fixed(std::string(60, 'T'), 60)
                                    .Fixed("Author", 30);
    EXPECT_EQ(Feed(HandleBookHeaderPacket, header), PacketStatus::Handled);
    BookGump* window = FindBookWindow(book);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title(), std::u16string(59, u'T'));
    EXPECT_EQ(window->Author(), u"Author");
    EXPECT_EQ(window->PageCount(), 8);
    EXPECT_TRUE(window->IsWritable());
    // This form gives a two-byte length before each text instead of fixed fields. The book's
    // window is already open, so its title and author change in place.
    EXPECT_EQ(
        Feed(
            HandleBookHeaderVariablePacket,
            ServerPacket(0xD4, true).U32(ItemSerial).U8(1).U8(0).U16(8).U16(3).Text("New").U16(2).Text("Me")),
        PacketStatus::Handled);
    EXPECT_EQ(CountWindows(GumpKind::BookGump), 1) << "the open window is updated";
    EXPECT_EQ(window->Title(), u"New");
    EXPECT_EQ(window->Author(), u"Me");
    EXPECT_EQ(Feed(HandleBookHeaderVariablePacket,
                   ServerPacket(0xD4, true).U32(ItemSerial).U8(1).U8(0).U16(8).U16(300).Text("New")),
              PacketStatus::Malformed);

    // A page of 25 lines keeps what the page holds (20 at most), a long line what fits its width.
    ServerPacket pages(0x66, true);
    // The three numbers after the serial are the count of pages, 1, the page's number, 2, and its
    // count of lines, 25.
    pages.U32(ItemSerial).U16(1).U16(2).U16(25);
    pages.Text(std::string(100, 'a')).U8(0);
    // The first of the 25 lines was added above, so the count starts at 1 and 24 short lines
    // follow.
    for (int i = 1; i < 25; ++i) {
        pages.Text("l").U8(0);
    }
    EXPECT_EQ(Feed(HandleBookPagesPacket, pages), PacketStatus::Handled);
    const BookPage* page = window->HeldPage(2);
    ASSERT_NE(page, nullptr);
    // The font decides how many lines fit on a page, so the expected count is worked out from the
    // window. The second bound, 20, holds however small the font is.
    EXPECT_EQ(page->lines.size(), static_cast<size_t>(std::min(window->LinesPerPage(), 20)));
    // How much of the 100 letters fits depends on their width in the font, so the test gives
    // bounds: at least one letter, at most 79, and none of them altered.
    EXPECT_GT(page->lines.front().size(), 0u);
    EXPECT_LE(page->lines.front().size(), 79u);
    EXPECT_EQ(page->lines.front(), std::u16string(page->lines.front().size(), u'a'));
    EXPECT_EQ(Feed(HandleBookPagesPacket, ServerPacket(0x66, true).U32(ItemSerial).U16(0xFFFF).U16(1).U16(0)),
              PacketStatus::Malformed);
    // Two lines are announced and one is present. The packet after this one has its line but lacks
    // the zero that ends it.
    EXPECT_EQ(Feed(HandleBookPagesPacket,
                   ServerPacket(0x66, true).U32(ItemSerial).U16(1).U16(1).U16(2).Text("x").U8(0)),
              PacketStatus::Malformed)
        << "second line missing";
    EXPECT_EQ(Feed(HandleBookPagesPacket,
                   ServerPacket(0x66, true).U32(ItemSerial).U16(1).U16(1).U16(1).Text("no nul")),
              PacketStatus::Malformed);
    // The accepted packet wrote page 2 and the refused ones all named page 1, so an empty page 1
    // proves that none of them got through.
    EXPECT_EQ(window->HeldPage(1), nullptr) << "no refused packet reached the window";
}

// Covers a message, a message line for the board, the board itself and an action the handler does
// not know.
TEST_F(InstalledWindowHandlers, BulletinMessagesKeepEightyLines) {
    // The results of new are not kept, because the objects can be found by serial from here on, as
    // the lookups below do.
    new Container(ItemSerial, 0xE41, 0, true);
    new Container(ItemSerial + 1, 0xE41, 0, true);
    // The first body line has length 0 and no bytes; 90 lines keep the first 80.
    ServerPacket exact(0x71, true);
    exact.U8(2).U32(ItemSerial).U32(ItemSerial + 1);
    // Three texts, each with a one-byte length that includes the closing zero: "Bob" takes 4,
    // "Hello" takes 6 and "Now" takes 4.
    exact.U8(4).Text("Bob").U8(0).U8(6).Text("Hello").U8(0).U8(4).Text("Now").U8(0);
    // After two numbers comes a count of pairs, here 1, with the pair 5 and 6, and then the count
    // of body lines, 90.
    exact.U16(0).U16(0).U8(1).U16(5).U16(6).U8(90);
    // A length of 0 means that not even a closing zero follows. Reading one here would shift the
    // 89 lines behind it by a byte.
    exact.U8(0);
    for (int i = 1; i < 90; ++i) {
        exact.U8(3).Text("ab").U8(0);
    }
    EXPECT_EQ(Feed(HandleBulletinPacket, exact), PacketStatus::Handled);
    // A message's window hangs on the message object's second window link, while the board further
    // down is found through its container's first one.
    auto* message =
        dynamic_cast<BulletinMessageGump*>(FindObjectBySerial(ItemSerial + 1)->secondWindow.Get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Body().size(), 80u);
    EXPECT_EQ(message->Body()[0], u"");
    EXPECT_EQ(message->Subject(), u"Hello");
    message->Close();
    FlushClosedGumps();

    StubCalls().clear();
    // 200 pairs are announced and the packet ends right there, so the count has to be checked
    // against the bytes left.
    EXPECT_EQ(Feed(HandleBulletinPacket, ServerPacket(0x71, true)
                                             .U8(2)
                                             .U32(ItemSerial)
                                             .U32(ItemSerial + 1)
                                             .U8(0)
                                             .U8(0)
                                             .U8(0)
                                             .U16(0)
                                             .U16(0)
                                             .U8(200)),
              PacketStatus::Malformed)
        << "pairs past the end";
    EXPECT_EQ(
        Feed(HandleBulletinPacket,
             ServerPacket(0x71, true).U8(1).U32(ItemSerial).U32(ItemSerial + 1).U32(0).U8(40).Text("Bob")),
        PacketStatus::Malformed);
    EXPECT_EQ(FindObjectBySerial(ItemSerial + 1)->secondWindow.Get(), nullptr);

    EXPECT_EQ(Feed(HandleBulletinPacket, ServerPacket(0x71, true).U8(0).U32(ItemSerial).Fixed("Board", 30)),
              PacketStatus::Handled);
    auto* board = dynamic_cast<BulletinBoardGump*>(
        static_cast<Container*>(FindObjectBySerial(ItemSerial))->window.Get());
    ASSERT_NE(board, nullptr);
    // The same board packet again. It must find the open window through the container, bring it to
    // the front and leave it without a sibling.
    EXPECT_EQ(Feed(HandleBulletinPacket, ServerPacket(0x71, true).U8(0).U32(ItemSerial).Fixed("Board", 30)),
              PacketStatus::Handled);
    EXPECT_EQ(GumpList().front, board) << "the open board is raised, no second one opens";
    EXPECT_EQ(board->NextSibling(), nullptr);
    // Action 1 adds a line to the open board. This text has length 3 and no closing zero, unlike
    // those of the message above, and the two texts after it are empty.
    EXPECT_EQ(Feed(HandleBulletinPacket, ServerPacket(0x71, true)
                                             .U8(1)
                                             .U32(ItemSerial)
                                             .U32(ItemSerial + 1)
                                             .U32(0)
                                             .U8(3)
                                             .Text("Bob")
                                             .U8(0)
                                             .U8(0)),
              PacketStatus::Handled);
    ASSERT_EQ(board->Lines().size(), 1u);
    EXPECT_EQ(board->Lines()[0]->MessageSerial(), ItemSerial + 1);
    // An unknown action is passed over as Handled without reading on, although the packet holds
    // nothing else.
    EXPECT_EQ(Feed(HandleBulletinPacket, ServerPacket(0x71, true).U8(9)), PacketStatus::Handled);
}

// The trade windows open on the screen, newest first.
std::vector<TradeGump*> TradeWindows() {
    std::vector<TradeGump*> windows;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        // Closed windows are left out, so a count of one after a repeated start also shows that
        // the earlier window has been closed.
        if (auto* trade = gump_cast<TradeGump>(gump); trade != nullptr && !trade->IsClosed()) {
            windows.push_back(trade);
        }
    }
    return windows;
}

// Sends the same start packet with the partner ignored, then allowed, then a second time, and
// finishes with starts that cannot lead to a window.
TEST_F(ServerWindowHandlers, TradeStartOpensTheWindowUnlessThePartnerIsIgnored) {
    AddMobile(MobileSerial);
    new Container(0x40000100u, 0x1E5E, 0, true);
    new Container(0x40000101u, 0x1E5E, 0, true);
    // The packet holds action 0, the partner's serial, the player's own container, the partner's
    // container, a flag for a name and the name in 30 bytes.
    const ServerPacket start = ServerPacket(0x6F, true)
                                   .U8(0)
                                   .U32(MobileSerial)
                                   .U32(0x40000100u)
                                   .U32(0x40000101u)
                                   .U8(1)
                                   .Fixed("Partner", 30);
    IgnoreList().push_back({"", MobileSerial});
    EXPECT_EQ(Feed(HandleTradePacket, start), PacketStatus::Handled);
    const std::vector<Bytes> sent = TakeSentPackets();
    ASSERT_EQ(sent.size(), 1u);
    // A start from an ignored partner is answered with action 1, which cancels the trade under the
    // player's own container. The length is 1 + 2 + 1 + 4 + 4 + 4 + 1 = 17.
    EXPECT_EQ(sent[0], ServerPacket(0x6F).U16(17).U8(1).U32(0x40000100u).U32(0).U32(0).U8(0).Bytes());
    EXPECT_TRUE(TradeWindows().empty());

    IgnoreList().clear();
    EXPECT_EQ(Feed(HandleTradePacket, start), PacketStatus::Handled);
    ASSERT_EQ(TradeWindows().size(), 1u);
    TradeGump* trade = TradeWindows()[0];
    EXPECT_EQ(trade->PartnerName(), "Partner");
    EXPECT_EQ(trade->OwnContainerSerial(), 0x40000100u);
    // Both containers exist in the world here, so each side gets a view of its contents. Without
    // the objects the window opens with no view.
    ASSERT_NE(trade->OwnView(), nullptr);
    ASSERT_NE(trade->PartnerView(), nullptr);
    EXPECT_EQ(trade->OwnView()->Left(), 46);
    EXPECT_EQ(trade->PartnerView()->Left(), 192);
    EXPECT_TRUE(TakeSentPackets().empty());

    // A second start with the same partner replaces the window instead of orphaning it.
    EXPECT_EQ(Feed(HandleTradePacket, start), PacketStatus::Handled);
    ASSERT_EQ(TradeWindows().size(), 1u);
    EXPECT_NE(TradeWindows()[0], trade);
    EXPECT_TRUE(TakeSentPackets().empty()) << "the replaced window cancels nothing";

    // The flag promises a name of 30 bytes and 10 are there. The packet after it is complete but
    // names a serial that belongs to nobody in the world.
    EXPECT_EQ(Feed(HandleTradePacket,
                   ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(1).U32(2).U8(1).Fixed("Pal", 10)),
              PacketStatus::Malformed);
    EXPECT_EQ(Feed(HandleTradePacket, ServerPacket(0x6F, true).U8(0).U32(0x77).U32(1).U32(2).U8(0)),
              PacketStatus::Handled);
    EXPECT_EQ(TradeWindows().size(), 1u) << "unknown partner";
}

// Checks where a partner's name ends: at a zero, at 30 bytes, or at once when the flag says that
// there is none.
TEST_F(ServerWindowHandlers, TradeNamesAreCutAtTheirNulAndThirtyBytes) {
    AddMobile(MobileSerial);
    // In the last case a "!" stands right behind 30 letters without a zero. It would show up in
    // the name if reading went one byte too far.
    struct Case {
        const char* edge;
        ServerPacket packet;
        std::string name;
    } cases[] = {
        {"no name flag", ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(1).U32(2).U8(0), ""},
        {"NUL inside", ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(1).U32(2).U8(1).Fixed("Ann", 30),
         "Ann"},
        {"thirty bytes without NUL",
         ServerPacket(0x6F, true)
             .U8(0)
             .U32(MobileSerial)
             .U32(1)
             .U32(2)
             .U8(1)
             .Text(std::string(30, 'z'))
             .U8('!'),
         std::string(30, 'z')},
    };
    for (Case& c : cases) {
        EXPECT_EQ(Feed(HandleTradePacket, c.packet), PacketStatus::Handled) << c.edge;
        // The cases share one partner, so each start replaces the window of the case before and
        // the count stays at one without any closing in between.
        ASSERT_EQ(TradeWindows().size(), 1u) << c.edge;
        EXPECT_EQ(TradeWindows()[0]->PartnerName(), c.name) << c.edge;
        EXPECT_EQ(TradeWindows()[0]->OwnView(), nullptr) << c.edge << ": no container object, no view";
    }
}

// The server may name a trade by either side's container, so updates and closes have to find the
// window through both.
TEST_F(ServerWindowHandlers, TradeUpdatesAndClosesReachTheWindowThroughEitherContainer) {
    AddMobile(MobileSerial);
    new Container(0x40000100u, 0x1E5E, 0, true);
    new Container(0x40000101u, 0x1E5E, 0, true);
    Feed(HandleTradePacket,
         ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(0x40000100u).U32(0x40000101u).U8(0));
    ASSERT_EQ(TradeWindows().size(), 1u);
    TradeGump* trade = TradeWindows()[0];
    // The first value belongs to the player's own box and the second to the partner's, whichever
    // container the packet names. The 7 shows that a number other than 0 counts as checked, not
    // just 1.
    struct Case {
        uint32_t container;
        uint32_t own, partner;
    } updates[] = {{0x40000100u, 1, 0}, {0x40000101u, 0, 7}, {0x40000101u, 1, 1}};
    for (const Case& c : updates) {
        EXPECT_EQ(Feed(HandleTradePacket,
                       ServerPacket(0x6F, true).U8(2).U32(c.container).U32(c.own).U32(c.partner).U8(0)),
                  PacketStatus::Handled);
        EXPECT_EQ(trade->OwnBox()->IsChecked(), c.own != 0) << c.container;
        EXPECT_EQ(trade->PartnerBox()->IsChecked(), c.partner != 0) << c.container;
    }
    // No trade window belongs to this container, so the close is accepted and the open trade goes
    // on.
    EXPECT_EQ(Feed(HandleTradePacket, ServerPacket(0x6F, true).U8(1).U32(0x40000999u).U32(0).U32(0).U8(0)),
              PacketStatus::Handled);
    EXPECT_FALSE(trade->IsClosed()) << "a close for a container without trade window changes nothing";
    EXPECT_EQ(Feed(HandleTradePacket, ServerPacket(0x6F, true).U8(1).U32(0x40000101u).U32(0).U32(0).U8(0)),
              PacketStatus::Handled);
    EXPECT_TRUE(trade->IsClosed());
    // The partner's link to the window is cleared along with it, so the mobile does not lead to a
    // closed window.
    EXPECT_EQ(static_cast<Mobile*>(FindObjectBySerial(MobileSerial))->tradeWindow.Get(), nullptr);
    // The server ended the trade itself, so no cancel is sent back to it.
    EXPECT_TRUE(TakeSentPackets().empty());
}

// The trade window opens at the top-left corner, where the menu bar would hide its top and its own
// accept box.
TEST_F(InstalledWindowHandlers, TheTradeWindowOpensBelowTheMenuBar) {
    // A plain window of 610 by 27 takes the part of the menu bar. It is linked and entered in the
    // window list, where the trade window's placing can find it.
    auto* bar = new Gump(0, 0, nullptr, 1, 610, 27);
    bar->CreateLayerPicture(0);
    bar->Link(nullptr);
    TheWindowList().TheMenuBarGump = bar;
    AddMobile(MobileSerial);
    new Container(0x40000100u, 0x1E5E, 0, true);
    new Container(0x40000101u, 0x1E5E, 0, true);
    Feed(HandleTradePacket, ServerPacket(0x6F, true)
                                .U8(0)
                                .U32(MobileSerial)
                                .U32(0x40000100u)
                                .U32(0x40000101u)
                                .U8(1)
                                .Fixed("Partner", 30));
    ASSERT_EQ(TradeWindows().size(), 1u);
    // The bar starts at 0 and is 27 high, so the first free row is 27. The left edge needs no
    // shift.
    EXPECT_EQ(TradeWindows()[0]->Top(), 27);
    EXPECT_EQ(TradeWindows()[0]->Left(), 0);
    // Set back to null before the fixture's reset, so the window list does not go on pointing to a
    // bar that is gone.
    TheWindowList().TheMenuBarGump = nullptr;
}

// The trade window names both sides: the partner from the server's start, the player by the
// character played, written from x 84 on the row of the player's own box.
TEST_F(InstalledWindowHandlers, TheTradeWindowNamesThePlayerBesideTheOwnBox) {
    // The fonts are read from the installation's files, so this has to come after the fixture's
    // SetUp; without letters there would be no name to find.
    AsciiFont::LoadAll();
    // Opens a trade under the given character name and returns a copy of the window's picture,
    // which stays valid when the next call closes the window. An empty image comes back if there
    // is no single trade window or it has no picture.
    const auto opened = [](const char* characterName) {
        Fresh();
        // Writes into the session's fixed array. The size limit cuts a name that is too long and
        // keeps the closing zero.
        std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s",
                      characterName);
        AddMobile(MobileSerial);
        Feed(HandleTradePacket,
             ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(1).U32(2).U8(1).Fixed("Mira", 30));
        const std::vector<TradeGump*> windows = TradeWindows();
        return windows.size() == 1 && windows[0]->LayerPicture(0) != nullptr ? *windows[0]->LayerPicture(0)
                                                                             : Image16{};
    };
    const Image16 unnamed = opened("");
    const Image16 named = opened("Wanderer");
    // The two pictures come from identical steps apart from the name, so a pixel that differs
    // belongs to the player's name. They need the same size to be compared index by index.
    ASSERT_EQ(named.pixels.size(), unnamed.pixels.size());
    ASSERT_FALSE(named.pixels.empty());
    // The box around the differing pixels starts inside out, with left and top at the far edges
    // and right and bottom at -1. The first difference sets all four, and a right edge still at -1
    // means that nothing was written.
    int32_t inkLeft = named.width, inkRight = -1, inkTop = named.height, inkBottom = -1;
    for (int32_t y = 0; y < named.height; ++y) {
        for (int32_t x = 0; x < named.width; ++x) {
            // The pixels lie row after row: in a picture 200 wide, x 84 on row 50 is at 50 * 200 +
            // 84 = 10084.
            const size_t at = static_cast<size_t>(y * named.width + x);
            if (named.pixels[at] != unnamed.pixels[at]) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    }
    ASSERT_GE(inkRight, 0) << "the player's name is written";
    EXPECT_GE(inkLeft, 84);
    EXPECT_GT(inkRight - inkLeft, 20) << "the whole name, not a mark";
    EXPECT_GE(inkTop, 40);
    EXPECT_LT(inkBottom, 70) << "on the own box's row, far from the partner's name at 170";
    std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "%s", "");
}

// A click on the own box sends a wish and does not change the box; its mark follows from the
// server's update. Closing by the player works the same way.
TEST_F(ServerWindowHandlers, TheOwnBoxAsksTheServerAndWaitsForItsAnswer) {
    AddMobile(MobileSerial);
    new Container(0x40000100u, 0x1E5E, 0, true);
    Feed(HandleTradePacket,
         ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(0x40000100u).U32(0x40000101u).U8(0));
    ASSERT_EQ(TradeWindows().size(), 1u);
    TradeGump* trade = TradeWindows()[0];
    // Action 2 names the player's container and carries a 1 for accepted.
    const Bytes accept = ServerPacket(0x6F).U16(17).U8(2).U32(0x40000100u).U32(1).U32(0).U8(0).Bytes();
    // The second click sends the same packet as the first. The box is still unchecked as long as
    // no update has come, so its wish is again to accept.
    for (int click = 0; click < 2; ++click) {
        trade->OwnBox()->OnLButtonDown(2, 2);
        trade->OwnBox()->OnLButtonUp(2, 2);
        EXPECT_EQ(TakeSentPackets(), std::vector<Bytes>{accept}) << "click " << click;
        EXPECT_FALSE(trade->OwnBox()->IsChecked()) << "the box waits for the server";
    }
    trade->PartnerBox()->OnLButtonDown(2, 2);
    trade->PartnerBox()->OnLButtonUp(2, 2);
    EXPECT_TRUE(TakeSentPackets().empty()) << "the partner's box only shows";

    CloseAllGumps();
    EXPECT_FALSE(trade->IsClosed()) << "close-all leaves a trade open";
    // A right click on the window sends the cancel, action 1, and leaves the window open until the
    // server's close arrives.
    trade->OnRButtonUp(5, 5);
    EXPECT_EQ(
        TakeSentPackets(),
        std::vector<Bytes>{ServerPacket(0x6F).U16(17).U8(1).U32(0x40000100u).U32(0).U32(0).U8(0).Bytes()});
    EXPECT_FALSE(trade->IsClosed()) << "the server closes the trade";
}

// A buy list gives prices and names to a container's children by their order alone, so the test
// checks that the entries and children pair up and where the pairing stops.
TEST_F(ServerWindowHandlers, BuyListPricesOnlyTheChildrenThereAre) {
    auto* container = new Container(0x40000100u, 0xE75, 0, true);
    for (uint32_t serial = 0x40000101u; serial <= 0x40000103u; ++serial) {
        auto* child = new DynamicObject(serial, 0xEED, 0);
        // Old values are planted, so that the test can tell a field that was cleared from one that
        // was not touched.
        child->shopPrice = 1;
        child->shopName = "stale";
        Container::InsertChild(child, container, 0, 0, 0);
    }
    // The children are collected by walking the container, because that order decides which entry
    // a child gets and it need not be the order of insertion.
    std::vector<const DynamicObject*> children;
    for (const DynamicObject* child = container->FirstChild(); child != nullptr;
         child = Container::NextChild(*child)) {
        children.push_back(child);
    }
    ASSERT_EQ(children.size(), 3u);

    // Four entries for three children; the name's last byte is its NUL whatever it holds.
    ServerPacket list(0x74, true);
    // Ten goes to the first child with "Apple". The second gets 20 and an empty name. The third
    // gets 30 and loses the last letter of "Plum", since its length of 4 counts a closing zero.
    // The fourth entry finds no child and is passed over.
    list.U32(0x40000100u).U8(4);
    list.U32(10).U8(6).Text("Apple").U8(0);
    list.U32(20).U8(0);
    list.U32(30).U8(4).Text("Plum");
    list.U32(40).U8(5).Text("Pear").U8(0);
    EXPECT_EQ(Feed(HandleShopBuyListPacket, list), PacketStatus::Handled);
    EXPECT_EQ(children[0]->shopPrice, 10u);
    EXPECT_EQ(children[0]->shopName, "Apple");
    EXPECT_EQ(children[1]->shopPrice, 20u);
    EXPECT_EQ(children[1]->shopName, "") << "an empty name leaves the cleared one";
    EXPECT_EQ(children[2]->shopPrice, 30u);
    EXPECT_EQ(children[2]->shopName, "Plu");

    // A name whose length runs past the packet is refused before anything changes.
    ServerPacket cut(0x74, true);
    // The price of 99 is complete and stands before the broken name. The first child keeps its 10,
    // so the list is checked as a whole before prices are set.
    cut.U32(0x40000100u).U8(1).U32(99).U8(200).Text("x");
    EXPECT_EQ(Feed(HandleShopBuyListPacket, cut), PacketStatus::Malformed);
    EXPECT_EQ(children[0]->shopPrice, 10u);
}

// A vendor has one shop window at a time: a new sell list closes the one before, while empty or
// broken lists open none.
TEST_F(InstalledWindowHandlers, SellListReplacesTheVendorsShopWindow) {
    Mobile* vendor = AddMobile(MobileSerial);
    auto* old = new ShopGump(10, 10, vendor);
    old->Link(nullptr);
    ServerPacket sell(0x9E, true);
    // One entry follows the count: serial, graphic, three more numbers, and the name "Gold" with a
    // two-byte length and no closing zero.
    sell.U32(MobileSerial).U16(1).U32(0x40000200u).U16(0xEED).U16(0).U16(5).U16(3).U16(4).Text("Gold");
    EXPECT_EQ(Feed(HandleShopSellListPacket, sell), PacketStatus::Handled);
    EXPECT_TRUE(old->IsClosed());
    // The shop window is the second in the list, because another window lies in front of it after
    // the handler has run.
    auto* opened = gump_cast<ShopGump>(GumpList().front->NextSibling());
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->Entries().size(), 1u);
    EXPECT_EQ(opened->Entries()[0].graphic, 0xEED);
    EXPECT_EQ(opened->Entries()[0].name, "Gold");
    opened->Close();

    // A list without entries is complete and accepted, yet the count at the end shows that it
    // opened no shop window.
    EXPECT_EQ(Feed(HandleShopSellListPacket, ServerPacket(0x9E, true).U32(MobileSerial).U16(0)),
              PacketStatus::Handled);
    EXPECT_EQ(Feed(HandleShopSellListPacket, ServerPacket(0x9E, true).U32(MobileSerial).U16(0xFFFF)),
              PacketStatus::Malformed);
    ServerPacket longName(0x9E, true);
    longName.U32(MobileSerial).U16(1).U32(0x40000200u).U16(0xEED).U16(0).U16(5).U16(3).U16(400).Text("Gold");
    EXPECT_EQ(Feed(HandleShopSellListPacket, longName), PacketStatus::Malformed);
    EXPECT_EQ(CountWindows(GumpKind::ShopGump), 0);
}

// The byte after the vendor's serial decides what becomes of a shop window waiting for its
// transaction: 1 frees it for use again and 0 closes it.
TEST_F(InstalledWindowHandlers, ShopDoneReopensOrQuietlyClosesTheVendorsWindows) {
    Mobile* vendor = AddMobile(MobileSerial);
    auto* shop = new ShopGump(10, 10, vendor);
    shop->Link(nullptr);
    // Puts the window into its waiting state, the way a real purchase or sale would.
    ShopGump::SendTransaction(shop);
    EXPECT_TRUE(shop->IsPending());
    EXPECT_EQ(Feed(HandleShopDonePacket, ServerPacket(0x3B, true).U32(MobileSerial).U8(1)),
              PacketStatus::Handled);
    EXPECT_FALSE(shop->IsPending());
    // After a 2 the window is still open. The 0 that follows therefore has a window to close.
    EXPECT_EQ(Feed(HandleShopDonePacket, ServerPacket(0x3B, true).U32(MobileSerial).U8(2)),
              PacketStatus::Handled);
    EXPECT_FALSE(shop->IsClosed());
    EXPECT_EQ(Feed(HandleShopDonePacket, ServerPacket(0x3B, true).U32(MobileSerial).U8(0)),
              PacketStatus::Handled);
    EXPECT_TRUE(shop->IsClosed());
    EXPECT_EQ(Feed(HandleShopDonePacket, ServerPacket(0x3B, true).U32(MobileSerial)),
              PacketStatus::Malformed);
}

} // namespace

namespace {

// A packet cut to its first count bytes, its length field saying so for a variable-length id.
Bytes CutPacket(const Bytes& whole, size_t count) {
    // count must be at least 1, as the id is read from the cut below, and at most the size of the
    // whole packet.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(count));
    // A cut of one or two bytes has no room for the length field, so it is left as it is.
    if (IsVariableLengthId(cut[0]) && cut.size() >= 3) {
        const auto length = static_cast<uint16_t>(cut.size());
        std::memcpy(&cut[1], &length, 2);
    }
    return cut;
}

// Everything a window, target, trade, shop, speech or effect packet may change beside the windows.
struct HandlerEffects {
    std::vector<std::string> calls;
    std::vector<Bytes> sent;
    TargetRequestRecord target;
    PromptStateRecord prompt;
    bool targeting = false;
    std::vector<std::string> urls;
    int windows = 0;

    // Compares the chosen fields by hand. A field added to the struct has to be added here too, or
    // a change in it would go unnoticed.
    bool operator==(const HandlerEffects& other) const {
        return calls == other.calls && sent == other.sent && target.cursorId == other.target.cursorId &&
               target.type == other.target.type && target.cursorFlags == other.target.cursorFlags &&
               prompt.pending == other.prompt.pending && prompt.serial == other.prompt.serial &&
               targeting == other.targeting && urls == other.urls && windows == other.windows;
    }
};

} // namespace

// Adds a snapshot of the observable state to the installed fixture, so that the state before and
// after a handler can be compared.
class CutPackets : public InstalledWindowHandlers {
  protected:
    // Taking a snapshot empties the connection's send buffer, so a later one holds just the
    // packets queued since. The other parts are copied and stay as they are.
    HandlerEffects Effects() {
        HandlerEffects effects;
        effects.calls = StubCalls();
        effects.sent = TakeSentPackets();
        effects.target = TheNetworkState().TargetRequest;
        effects.prompt = TheNetworkState().PromptState;
        effects.targeting = TargetingHookState();
        effects.urls = OpenedUrls();
        effects.windows = static_cast<int>(GumpsFrontToBack().size());
        return effects;
    }
};

TEST_F(CutPackets, EveryCutIsDroppedWholeOrReadInsideItsBytes) {
    // A mobile, an open book and a map with a window are set up first, so that whole packets get
    // past the lookups and reach the code that changes something.
    AddMobile(MobileSerial);
    auto* book = new Container(ItemSerial, 0xFF0, 0, true);
    OpenBookWindow(book, "T", "A", 2, 1, 0, 1);
    auto* map = new MapItem(ItemSerial + 1, 0x14EB, 0, true);
    auto* mapWindow = new KindWindow(GumpKind::CourseGump, map);
    mapWindow->Link(nullptr);
    map->mapWindow = Weak<Gump>(mapWindow);

    struct Case {
        PacketHandler handler;
        ServerPacket packet;
    };
    // Each packet here is complete and must be accepted at its full length; that makes the shorter
    // cuts a test of length checks and not of other faults in the data.
    const std::vector<Case> cases = {
        {HandleTargetPacket, ServerPacket(0x6C).U8(1).U32(9).U8(3).Fixed("", 12)},
        {HandleTargetPacket, ServerPacket(0x6C).U8(1).U32(9).U8(0).Fixed("", 12)},
        {HandleMultiTargetPacket, ServerPacket(0x99).U8(1).U32(9).Fixed("", 12).U16(1).U16(2).U16(3).U16(4)},
        {HandleObjectListTargetPacket, ServerPacket(0xB4, true)
                                           .U8(0)
                                           .U32(5)
                                           .U16(0)
                                           .U16(0)
                                           .U16(0)
                                           .U16(1)
                                           .U16(1)
                                           .U16(2)
                                           .U16(3)
                                           .U16(4)
                                           .U16(5)},
        {HandleMenuPacket,
         ServerPacket(0x7C, true).U32(9).U16(4).U8(1).Text("T").U8(1).U16(0).U16(0).U8(2).Text("ab")},
        {HandleHuePickerPacket, ServerPacket(0x95).U32(1).U16(2).U16(3)},
        {HandleTextEntryPacket,
         ServerPacket(0xAB, true).U32(7).U16(3).U16(1).Text("N").U8(1).U8(2).U32(30).U16(1).Text("W")},
        {HandlePromptPacket, ServerPacket(0x9A, true).U32(11).U32(12).U32(0).Text("t")},
        {HandleUnicodePromptPacket, ServerPacket(0xC2, true).U32(21).U32(22).U32(0).Text("ENU").U8(0)},
        {HandleGenericGumpPacket,
         ServerPacket(0xB0, true).U32(1).U32(2).U32(3).U32(4).U16(2).Text("{}").U16(1).U16(2).Wide(u"hi")},
        {HandlePaperdollPacket, ServerPacket(0x88).U32(MobileSerial).Fixed("T", 60).U8(3)},
        {HandleSignPacket, ServerPacket(0x8B, true).U32(0).U16(1).U16(1).Text("a").U16(1).Text("b")},
        {HandleWebPagePacket, ServerPacket(0xA5, true).Text("https://example.com/a").U8(0)},
        {HandleTipPacket, ServerPacket(0xA6, true).U8(2).U32(1).U16(3).Text("tip")},
        {HandleMapDetailsPacket, ServerPacket(0x90).U32(ItemSerial + 1).U16(5021).Fixed("", 12)},
        {HandleMapPinsPacket, ServerPacket(0x56).U32(ItemSerial + 1).U8(1).U8(0).U16(1).U16(2)},
        {HandleBookHeaderPacket,
         ServerPacket(0x93).U32(ItemSerial).U8(1).U8(0).U16(2).Fixed("T", 60).Fixed("A", 30)},
        {HandleBookHeaderVariablePacket,
         ServerPacket(0xD4, true).U32(ItemSerial).U8(1).U8(0).U16(2).U16(1).Text("T").U16(1).Text("A")},
        {HandleBookPagesPacket,
         ServerPacket(0x66, true).U32(ItemSerial).U16(1).U16(1).U16(2).Text("a").U8(0).U8(0)},
        {HandleBulletinPacket, ServerPacket(0x71, true).U8(0).U32(ItemSerial).Fixed("Board", 30)},
        {HandleBulletinPacket, ServerPacket(0x71, true)
                                   .U8(2)
                                   .U32(ItemSerial)
                                   .U32(ItemSerial)
                                   .U8(1)
                                   .U8(0)
                                   .U8(1)
                                   .U8(0)
                                   .U8(1)
                                   .U8(0)
                                   .U16(0)
                                   .U16(0)
                                   .U8(1)
                                   .U16(1)
                                   .U16(2)
                                   .U8(1)
                                   .U8(2)
                                   .Text("a")
                                   .U8(0)},
        {HandleTradePacket,
         ServerPacket(0x6F, true).U8(0).U32(MobileSerial).U32(1).U32(2).U8(1).Fixed("P", 30)},
        {HandleShopBuyListPacket,
         ServerPacket(0x74, true).U32(ItemSerial).U8(1).U32(5).U8(2).Text("a").U8(0)},
        {HandleShopSellListPacket, ServerPacket(0x9E, true)
                                       .U32(MobileSerial)
                                       .U16(1)
                                       .U32(1)
                                       .U16(2)
                                       .U16(3)
                                       .U16(4)
                                       .U16(5)
                                       .U16(1)
                                       .Text("n")},
        {HandleShopDonePacket, ServerPacket(0x3B, true).U32(MobileSerial).U8(1)},
    };
    for (const Case& c : cases) {
        const Bytes whole = c.packet.Bytes();
        SCOPED_TRACE(testing::Message() << "id " << static_cast<int>(whole[0]));
        // Starts at 1 because the id has to be there, and includes the full length. The first
        // packet has 19 bytes, which gives 18 cuts and the whole.
        for (size_t count = 1; count <= whole.size(); ++count) {
            SCOPED_TRACE(count);
            const Bytes cut = CutPacket(whole, count);
            StubCalls().clear();
            // Drops packets left from the previous length before the snapshot. The world is not
            // reset between lengths, so the comparison has to start from the state at this moment.
            TakeSentPackets();
            const HandlerEffects before = Effects();
            PacketReader reader(cut);
            const PacketStatus status = c.handler(reader);
            // A shorter packet may also be Handled, for instance a web address without its closing
            // zero, which runs to the packet's end. Such a cut is a valid packet of its own and
            // its effects are not compared.
            if (count == whole.size()) {
                EXPECT_EQ(status, PacketStatus::Handled);
            } else if (status == PacketStatus::Malformed) {
                EXPECT_TRUE(Effects() == before) << "a refused packet changes nothing";
            }
        }
    }
}
