#include "handlers/shard_sessions.h"
#include "login/connect_flow.h"
#include "login/login_windows.h"
#include "login/server_connect.h"
#include "net/account_session.h"
#include "net/builders/action_builders.h"
#include "net/builders/login_builders.h"
#include "net/builders/trade_builders.h"
#include "net/cipher_constants.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/ping_service.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "resources/account_features.h"
#include "resources/ascii_font.h"
#include "resources/tile_data.h"
#include "resources/unicode_font.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_login_guard.h"
#include "testkit/demo_server.h"
#include "testkit/demo_server_thread.h"
#include "testkit/message_boxes.h"
#include "testkit/test_server.h"
#include "testkit/tiledata_writer.h"
#include "tests/handlers/login_fixture.h"
#include "ui/desktop_layout.h"
#include "ui/gump_list.h"
#include "ui/text_list_panel.h"
#include "windows/books/book_gump.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/character/skills_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/window_openers.h"
#include "windows/desktop/windows_hooks_install.h"
#include "windows/maps/pointer_gump.h"
#include "windows/properties/item_props_gump.h"
#include "windows/social/party_gump.h"
#include "windows/social/party_handlers.h"
#include "windows/social/profile_gump.h"
#include "windows/view_overlays/bark_gump.h"
#include "windows/view_overlays/damage_numbers_gump.h"
#include "world/container.h"
#include "world/game_session.h"
#include "world/object_lookup.h"
#include "world/party_roster.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/player_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace logintest;

constexpr uint32_t RelayKey = 0x11223344u;

// Pumps the connections until the condition holds; false when it still does not after the time
// limit, so that a hang fails the test instead of blocking it.
bool PumpUntil(const std::function<bool()>& done, uint32_t limitMs = 10000) {
    const uint32_t start = platform::MonotonicTickMs();
    while (!done()) {
        if (platform::MonotonicTickMs() - start > limitMs) {
            return false;
        }
        PumpConnections();
        FlushClosedGumps();
        platform::SleepMs(1);
    }
    return true;
}

// Connects the main connection to a listed login server as the panel's login does, pumping until the
// attempt has ended; true when the connection is open.
bool ConnectToLoginServer() {
    StartLoginServerConnect(nullptr, nullptr);
    PumpUntil([] { return !IsServerConnectPending(); });
    return IsMainConnectionOpen();
}

// What the server list does when the player picks a server, and the character screen when the player
// plays a character: the screens are not built, so the test plays their part.
void ChooseServer(uint16_t index, const char* name) {
    strcpy(TheAccountSession().ShardName, name);
    PacketWriter select(3);
    BuildSelectServerPacket(select, index);
    SendPacket(select);
}

void PlayCharacter(const char* name, uint32_t slot) {
    strcpy(TheAccountSession().CharacterName, name);
    PacketWriter play(73);
    BuildPlayCharacterPacket(play, name, MakeClientBlock(0, false, 1, 0), slot);
    SendPacket(play);
}

bool ScreenShown(const Weak<LoginGump>& screen) {
    return screen && screen->IsVisible();
}

// The whole road against the demo server, playing the screens' part; true once in the world. The
// first connect is retried while the server may still be starting.
bool LogInToDemoShard(const char* account, const char* password, const char* character) {
    strcpy(TheAccountSession().AccountName, account);
    strcpy(TheAccountSession().AccountPassword, password);
    if (!PumpUntil([] { return ConnectToLoginServer(); })) {
        return false;
    }
    SendAccountLogin(TheMainConnection(), account, password, 0);
    if (!PumpUntil([] { return static_cast<bool>(TheLoginWindows().serverList); })) {
        return false;
    }
    ChooseServer(0, "Demo Shard");
    if (!PumpUntil([] { return ScreenShown(TheLoginWindows().characterScreen); })) {
        return false;
    }
    for (const CharacterEntry& entry : TheLoginState().characters) {
        if (entry.slot >= 0 && std::string(entry.name) == character) {
            PlayCharacter(character, static_cast<uint32_t>(entry.slot));
            return PumpUntil([] { return TheGameSession().Active(); });
        }
    }
    return false;
}

// 0xAD in its plain form: type, hue, font, language, UTF-16 big-endian text and its NUL.
void SendSpeech(const std::u16string& text) {
    PacketWriter speech;
    speech.Begin(0xAD);
    speech.WriteByte(0);
    speech.WriteUInt16(0x3B2);
    speech.WriteUInt16(3);
    speech.WriteBytes({reinterpret_cast<const uint8_t*>("enu"), 4});
    for (const char16_t unit : text) {
        speech.WriteUInt16(unit);
    }
    speech.WriteUInt16(0);
    SendPacket(speech);
}

class LoginLoopback : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        NoteRoutedPackets();
        strcpy(TheAccountSession().AccountName, "acct");
        strcpy(TheAccountSession().AccountPassword, "secret");
    }

    static void UseLoginServer(uint16_t port) {
        PreferenceState& preferences = ThePreferenceState();
        preferences.loginServers[0] = {platform::LoopbackAddress, port, {}};
        preferences.loginServerCount = 1;
    }

    static void ExpectNoFailures(testkit::TestServer& server) {
        server.Join();
        for (const std::string& failure : server.Failures()) {
            ADD_FAILURE() << failure;
        }
    }

    // The stub calls from the first that names a screen, in order.
    static std::vector<std::string> ScreenCalls() {
        std::vector<std::string> calls;
        for (const std::string& call : StubCalls()) {
            if (call.rfind("ServerListGump", 0) == 0 || call.rfind("LoginGump", 0) == 0) {
                calls.push_back(call);
            }
        }
        // Entering the world leaves the property window behind.
        if (TheItemPropsState().window.Get() != nullptr) {
            calls.push_back("ItemPropsGump");
        }
        return calls;
    }
};

TEST_F(LoginLoopback, ALoginRunsFromTheLoginServerIntoTheWorld) {
    testkit::TestServer login, game;
    Bytes serverList{9};
    AppendU16(serverList, 1);
    AppendU16(serverList, 3);
    Append(serverList, Text("Loop Shard", 32));
    serverList.push_back(0);
    serverList.push_back(0);
    AppendU32(serverList, platform::LoopbackAddress);
    Bytes relay;
    AppendU32(relay, platform::LoopbackAddress);
    AppendU16(relay, game.Port());
    AppendU32(relay, RelayKey);
    login.Expect(0x80)
        .Send(testkit::MakeServerPacket(0xA8, serverList))
        .Expect(0xA0)
        .Send(testkit::MakeServerPacket(0x8C, relay))
        .ExpectClientClose();

    Bytes characters{1};
    Append(characters, Text("Hero", 30));
    Append(characters, Text("", 30));
    for (int i = 0; i < 4; ++i) {
        Append(characters, Text("", 60));
    }
    characters.push_back(0);
    AppendU32(characters, 0);
    Bytes confirm;
    AppendU32(confirm, 0x00ABCDEF);
    AppendU32(confirm, 0);
    AppendU16(confirm, 0x190);
    AppendU16(confirm, 32);
    AppendU16(confirm, 33);
    AppendU16(confirm, 0);
    confirm.resize(36, 0);
    game.EnterGamePhase()
        .Expect(0x91)
        .Send(testkit::MakeServerPacket(0xB9, {0x80, 0x01}))
        .Send(testkit::MakeServerPacket(0xA9, characters))
        .Expect(0x5D)
        .Send(testkit::MakeServerPacket(0x1B, confirm))
        .Send(testkit::MakeServerPacket(0x4F, {5}))
        .Send(testkit::MakeServerPacket(0x55, {}))
        .Expect(0x34)
        .Expect(0xBD)
        .Expect(0xBF)
        .Expect(0xBF)
        .Expect(0xBF);
    testkit::TestServer::Options loginOptions;
    loginOptions.constants = TheCipherConstants();
    testkit::TestServer::Options gameOptions = loginOptions;
    gameOptions.seedFlag = true;
    login.Start(loginOptions);
    game.Start(gameOptions);
    UseLoginServer(login.Port());

    ASSERT_TRUE(ConnectToLoginServer());
    SendAccountLogin(TheMainConnection(), "acct", "secret", ThePreferenceState().nextLoginKey);
    ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(TheLoginWindows().serverList); }));
    ChooseServer(TheLoginState().servers.at(0).index, TheLoginState().servers.at(0).name);
    ASSERT_TRUE(PumpUntil([] { return ScreenShown(TheLoginWindows().characterScreen); }));
    const std::string firstRow = TheLoginWindows().characterScreen->RowName(0);
    const int32_t rows = TheLoginWindows().characterScreen->GetCharacterCount();
    PlayCharacter(TheLoginState().characters[0].name, 0);
    ASSERT_TRUE(PumpUntil([] { return TheGameSession().Active(); }));
    ASSERT_TRUE(PumpUntil([&] { return game.Finished(); }));
    ExpectNoFailures(login);
    ExpectNoFailures(game);

    EXPECT_EQ(login.ReceivedSeed(), (std::array<uint8_t, 4>{0x0A, 0x00, 0x00, 0x02}));
    EXPECT_EQ(game.ReceivedSeed(), (std::array<uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
    const std::vector<Bytes> loginPackets = login.ReceivedPackets();
    ASSERT_EQ(loginPackets.size(), 2u);
    EXPECT_EQ(Bytes(loginPackets[0].begin() + 1, loginPackets[0].begin() + 5), Text("acct", 4));
    EXPECT_EQ(loginPackets[1], (Bytes{0xA0, 0, 3}));
    const std::vector<Bytes> gamePackets = game.ReceivedPackets();
    ASSERT_GE(gamePackets.size(), 2u);
    EXPECT_EQ(Bytes(gamePackets[0].begin() + 1, gamePackets[0].begin() + 5), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(Bytes(gamePackets[1].begin() + 5, gamePackets[1].begin() + 9), Text("Hero", 4));

    EXPECT_EQ(firstRow, "Hero");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(ScreenCalls(), (std::vector<std::string>{"ItemPropsGump"}));
    EXPECT_TRUE(TheDesktopLayout().geometryNotRestored) << "entering the world loaded the layout";
    EXPECT_TRUE(AccountFeatures::HasBits(1));
    EXPECT_TRUE(TerrainPlacedAt(32, 33, 0, 0));
    EXPECT_TRUE(Recorded("routed 0x4F"));
    EXPECT_EQ(ThePreferenceState().nextLoginKey, 9);
    EXPECT_TRUE(TheNetworkState().GameServerJoined);
    EXPECT_TRUE(TheNetworkState().LoginConfirmed);
    ASSERT_NE(ThePlayer(), nullptr);
    EXPECT_EQ(ThePlayer()->Serial(), 0x00ABCDEFu);
    ASSERT_EQ(TheNetworkState().ShardSessionList.size(), 1u);
    EXPECT_EQ(TheNetworkState().ShardSessionList[0]->connection, TheMainConnection());
    EXPECT_TRUE(TheMainConnection()->IsStreamMode());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Connecting..."), titles.end());
}

// The demo server with one account of two characters.
class DemoServerThread : public testkit::DemoServerThread {
  public:
    DemoServerThread() : testkit::DemoServerThread("acct", "secret", {"Scout", "Ranger"}) {}
};

TEST_F(LoginLoopback, AFurtherSessionLogsInAndPlaysByItself) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(ConnectToLoginServer());
    GameConnection* login = TheMainConnection();

    OpenShardSession("demo shard", -1);
    ASSERT_EQ(TheNetworkState().ShardSessionList.size(), 2u);
    ShardSession* session = TheNetworkState().ShardSessionList[1].get();
    ASSERT_TRUE(PumpUntil([&] { return session->connection->IsLoggedIn(); }));

    EXPECT_STREQ(session->characterName, "Scout");
    EXPECT_EQ(session->x, testkit::DemoFacet::StartX);
    EXPECT_EQ(session->y, testkit::DemoFacet::StartY);
    EXPECT_NE(session->playerSerial, 0xFFFFFFFFu);
    EXPECT_TRUE(session->connection->IsExtraSession());
    EXPECT_TRUE(session->connection->IsStreamMode());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0 3 Logging into demo shard."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0 3 Connected to demo shard with Scout"), lines.end());
    // The active session and its world were left alone: the world packets of the background session
    // were filtered out.
    EXPECT_EQ(TheMainConnection(), login);
    EXPECT_EQ(ThePlayer(), nullptr);
    EXPECT_FALSE(Recorded("HandleMobileIncomingPacket"));
    EXPECT_FALSE(TheLoginWindows().serverList);
    EXPECT_FALSE(TheLoginWindows().characterScreen);
    EXPECT_TRUE(server.Logged("received 0xA0"));
    EXPECT_TRUE(server.Logged("received 0x5D"));
}

TEST_F(LoginLoopback, AFurtherSessionWithASwitchRequestBecomesActiveWhenItsLoginIsConfirmed) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(ConnectToLoginServer());

    OpenShardSession("Demo Shard", 1);
    ShardSession* session = TheNetworkState().ShardSessionList[1].get();
    ASSERT_TRUE(PumpUntil([&] { return session->connection == TheMainConnection(); }));
    EXPECT_TRUE(PumpUntil([&] { return server.Logged("received 0xAD, 48 bytes"); }))
        << "the demo world's start, \"=tp (1088 1088 0)\", goes out as speech";
    ASSERT_NE(ThePlayer(), nullptr);
    EXPECT_EQ(ThePlayer()->Serial(), session->playerSerial);
    EXPECT_TRUE(TheNetworkState().LoginConfirmed);
}

TEST_F(LoginLoopback, AFurtherSessionOnAShardNotInTheListEnds) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(ConnectToLoginServer());
    OpenShardSession("Nowhere", -1);
    ASSERT_TRUE(PumpUntil([] { return TheNetworkState().ShardSessionList.size() == 1; }));
    EXPECT_EQ(lines, std::vector<std::string>{"0 3 Nowhere is not in the server list!"});
    // Its connection went with it.
    PumpConnections();
    EXPECT_TRUE(TheConnectionRegistry().pendingDeletes.empty());
}

TEST_F(LoginLoopback, AnUnknownAccountIsRefusedByTheDemoServer) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(ConnectToLoginServer());
    SendAccountLogin(TheMainConnection(), "acct", "wrong", 0);
    ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(TheLoginWindows().messageBox); }));
    EXPECT_TRUE(IsMessageBoxOpen(TextOf(3000033)));
    EXPECT_TRUE(server.Logged("refused"));
}

// While one player is in the world on an account, a second login on it is refused as in use.
TEST_F(LoginLoopback, ASecondLoginOnAnAccountInTheWorldIsRefusedAsInUse) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(ConnectToLoginServer());
    OpenShardSession("Demo Shard", -1);
    ShardSession* session = TheNetworkState().ShardSessionList[1].get();
    // Each login checks a password hash, which a checked build on a busy machine takes seconds over.
    constexpr uint32_t HashedLoginMs = 30000;
    ASSERT_TRUE(PumpUntil([&] { return session->connection->IsLoggedIn(); }, HashedLoginMs));
    SendAccountLogin(TheMainConnection(), "acct", "secret", 0);
    ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(TheLoginWindows().messageBox); }, HashedLoginMs))
        << server.LogText();
    EXPECT_TRUE(IsMessageBoxOpen(TextOf(3000034)));
    EXPECT_TRUE(server.Logged("in the world already"));
}

// Past a few wrong passwords from one address, further guesses there are refused without the costly
// check, so that a flood of them cannot keep the server from everyone else.
TEST_F(LoginLoopback, RepeatedWrongPasswordsFromOneAddressAreRefusedUnchecked) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    const auto refusals = [&server] {
        const std::vector<std::string> log = server.Log();
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("refused") != std::string::npos;
        });
    };
    // The pauses double from half a second: the later attempts come within them however slow this
    // machine is.
    constexpr int Checked = testkit::DemoLoginGuard::FreeWrongPasswords + 1;
    for (int attempt = 1; attempt <= Checked + 4; ++attempt) {
        ASSERT_TRUE(PumpUntil([] { return ConnectToLoginServer(); }));
        SendAccountLogin(TheMainConnection(), "acct", "wrong", 0);
        ASSERT_TRUE(PumpUntil([&] { return refusals() == attempt && !IsMainConnectionOpen(); }))
            << server.LogText();
        if (attempt <= Checked) {
            EXPECT_FALSE(server.Logged("not checked")) << attempt;
        }
    }
    EXPECT_TRUE(server.Logged("not checked")) << server.LogText();
}

TEST_F(LoginLoopback, TheDemoWorldAnswersWalkingSpeechAndKeepAlive) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(LogInToDemoShard("acct", "secret", "Ranger"));
    PacketWriter step(7);
    BuildMoveRequestPacket(step, ThePlayer()->direction, 1, 0);
    SendPacket(step);
    SendSpeech(u"Hello there");
    PacketWriter keepAlive(2);
    BuildPingPacket(keepAlive, 0);
    SendPacket(keepAlive);
    ASSERT_TRUE(PumpUntil(
        [&] { return Recorded("routed 0x22") && Recorded("routed 0xAE") && server.Logged("sent 0x73"); }));
    EXPECT_TRUE(server.Logged("received 0x02, 7 bytes"));
    EXPECT_TRUE(server.Logged("received 0xAD"));
    EXPECT_TRUE(server.Logged("sent 0xAE"));
    EXPECT_TRUE(server.Logged("\"Ranger\" enters the demo world"));
    // Every packet of the world road is on the log, one line each.
    EXPECT_TRUE(server.Logged("sent 0x1B, 37 bytes"));
    EXPECT_TRUE(server.Logged("sent 0x55, 1 bytes"));
}

// The character screen's delete request: the character leaves the account and the screen's list; a
// slot without a character, or an account that cannot be kept, is refused and the screen says why.
TEST_F(LoginLoopback, TheDemoServerDeletesACharacterOrSaysWhyNot) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(PumpUntil([] { return ConnectToLoginServer(); }));
    SendAccountLogin(TheMainConnection(), "acct", "secret", 0);
    ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(TheLoginWindows().serverList); }));
    ChooseServer(0, "Demo Shard");
    ASSERT_TRUE(PumpUntil([] { return ScreenShown(TheLoginWindows().characterScreen); }));
    const auto remove = [](uint32_t slot, std::string_view password = "") {
        PacketWriter request(39);
        BuildDeleteCharacterPacket(request, password, slot);
        SendPacket(request);
    };

    remove(7);
    EXPECT_TRUE(PumpUntil([] { return IsMessageBoxOpen("That character does not exist."); }));

    // A password given must be the account's.
    remove(0, "guessed");
    EXPECT_TRUE(PumpUntil([] { return IsMessageBoxOpen("That character password is invalid."); }));
    EXPECT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 2) << server.LogText();
    EXPECT_EQ(server.Characters().size(), 2u) << "a wrong password deletes nothing";

    remove(0);
    ASSERT_TRUE(PumpUntil([] { return TheLoginWindows().characterScreen->GetCharacterCount() == 1; }))
        << server.LogText();
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), "Ranger");
    EXPECT_EQ(server.Characters(), (std::vector<std::string>{"Ranger"})) << "the account was kept";

    server.FailToKeepAccounts();
    remove(0);
    EXPECT_TRUE(PumpUntil([] { return IsMessageBoxOpen("Couldn't carry out your request."); }));
    EXPECT_TRUE(server.Logged("\"Ranger\" stays"));
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), "Ranger");
    EXPECT_FALSE(server.Logged("\"Ranger\" leaves"));
}

// The client forgets what lies beyond its update range; walking 27 steps away and back, the player
// is told again of every mobile and every thing on the ground as it comes back within range.
TEST_F(LoginLoopback, TheDemoWorldTellsAgainWhatComesBackIntoRange) {
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(LogInToDemoShard("acct", "secret", "Ranger"));
    ASSERT_TRUE(PumpUntil([] { return Recorded("routed 0x6D"); })) << "the arrival's song, near its end";
    const size_t mobiles = CountRecorded("routed 0x78");
    const size_t items = CountRecorded("routed 0x1A");

    constexpr uint8_t East = 2, West = 6;
    uint8_t sequence = 0;
    const auto walk = [&sequence](uint8_t direction, int steps) {
        for (int step = 0; step < steps; ++step) {
            PacketWriter request(7);
            BuildMoveRequestPacket(request, direction, ++sequence, 0);
            SendPacket(request);
        }
    };
    walk(East, 27);
    ASSERT_TRUE(PumpUntil([&] { return server.Received("0x02") == 27; })) << server.LogText();
    // A request is logged as it arrives, the step once it is taken.
    EXPECT_TRUE(PumpUntil([&] { return server.Logged("the player stands at 27,0 from the start"); }));
    EXPECT_EQ(CountRecorded("routed 0x78"), mobiles) << "nothing is told again on the way out";
    // The first request west only turns the player.
    walk(West, 28);
    ASSERT_TRUE(PumpUntil([&] { return server.Received("0x02") == 55; })) << server.LogText();
    EXPECT_TRUE(PumpUntil([&] { return server.Logged("the player stands at 0,0 from the start"); }));
    // The dog, the horse, Mira, the guard and the vendor; the torch, the coins, two trees and the
    // wall, the chest, the map, the notice board, the mahjong table and the house's sign.
    EXPECT_TRUE(PumpUntil([&] {
        return CountRecorded("routed 0x78") == mobiles + 5 && CountRecorded("routed 0x1A") == items + 10;
    })) << CountRecorded("routed 0x78") - mobiles
        << " mobiles, " << CountRecorded("routed 0x1A") - items << " items";

    // A smaller range is granted and told back.
    PacketWriter range(2);
    BuildUpdateRangePacket(range, 7);
    SendPacket(range);
    ASSERT_TRUE(PumpUntil([] { return Recorded("routed 0xC8"); }));
    EXPECT_EQ(ThePlayer()->GetUpdateRange(), 7);
}

TEST_F(LoginLoopback, QxTestServerServesTheDemoWorld) {
    ASSERT_TRUE(
        testkit::WriteAccount(Install(), {"tester", testkit::HashPassword("open sesame"), {"Scout"}, {}}));
    uint16_t loginPort = 0, gamePort = 0;
    for (uint16_t* port : {&loginPort, &gamePort}) {
        const platform::SocketHandle probe =
            platform::OpenListeningSocket(platform::LoopbackAddress, 0, *port);
        platform::CloseSocket(probe);
    }
    const auto config = temp.Path() / "child-config";
    std::filesystem::create_directories(config);
    auto child =
        platform::StartChildProcess({QX_TESTSERVER_PATH, Install().string(), "--login-port",
                                     std::to_string(loginPort), "--game-port", std::to_string(gamePort)},
                                    {"XDG_CONFIG_HOME=" + config.string()});
    ASSERT_TRUE(child.has_value());
    UseLoginServer(loginPort);
    const bool inWorld = LogInToDemoShard("tester", "open sesame", "Scout");
    bool answered = false;
    if (inWorld) {
        PacketWriter step(7);
        BuildMoveRequestPacket(step, ThePlayer()->direction, 1, 0);
        SendPacket(step);
        answered = PumpUntil([] { return Recorded("routed 0x22"); });
    }
    platform::AskChildProcessToEnd(*child);
    const std::optional<int> exitCode = platform::WaitForChildProcess(*child, 10000);
    if (!exitCode) {
        platform::KillChildProcess(*child);
    }
    ASSERT_TRUE(inWorld);
    EXPECT_TRUE(answered);
    EXPECT_EQ(exitCode, std::optional<int>(0));
    EXPECT_STREQ(TheAccountSession().CharacterName, "Scout");
    // The player, the four demo mobiles and the vendor.
    EXPECT_EQ(CountRecorded("routed 0x78"), 6u);
    // The five demo items on the ground (the backpack is worn), the chest, the map, the notice board,
    // the mahjong table, the player's house and its sign.
    EXPECT_EQ(CountRecorded("routed 0x1A"), 11u);
    EXPECT_TRUE(Recorded("routed 0x20"));
    EXPECT_TRUE(Recorded("routed 0x4F"));
    EXPECT_TRUE(Recorded("routed 0x4E"));
    EXPECT_TRUE(Recorded("routed 0x5B"));
    EXPECT_TRUE(TerrainPlacedAt(testkit::DemoFacet::StartX, testkit::DemoFacet::StartY, 0, 0));
}

// After entering, the demo world shows what a player would see, through the real handlers.
TEST_F(LoginLoopback, TheDemoWorldShowsItsMobilesItemsStatusSkillsAndAnInvitation) {
    // The demo installation's tile data makes the backpack a container.
    testkit::TileDataWriter tiles;
    testkit::AddDemoTiles(tiles);
    ASSERT_TRUE(ApplyTileData(tiles.Bytes()));
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(LogInToDemoShard("acct", "secret", "Ranger"));
    ASSERT_TRUE(PumpUntil([] { return TheParty().invitationPending; }));

    EXPECT_TRUE(Recorded("routed 0xBF"));
    EXPECT_EQ(TheParty().invitingLeader, 0x2003u);
    const PlayerMobile* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->hits, 58);
    EXPECT_EQ(player->maxHits, 60);
    ASSERT_NE(player->layers[5], nullptr);
    EXPECT_EQ(player->layers[5]->hue, 0x21);
    EXPECT_EQ(ThePlayState().skillValues[0], 512);
    EXPECT_EQ(ThePlayState().skillLocks[16], 2);

    DynamicObject* villager = FindObjectBySerial(0x2003);
    ASSERT_TRUE(villager != nullptr && villager->IsMobile());
    const auto& worn = static_cast<const Mobile&>(*villager).layers;
    ASSERT_NE(worn[5], nullptr);
    EXPECT_EQ(worn[5]->graphic, 0x1517);
    EXPECT_EQ(worn[5]->hue, 0x35);
    ASSERT_NE(worn[11], nullptr);
    EXPECT_EQ(worn[11]->hue, 0x44E);

    DynamicObject* backpack = FindObjectBySerial(0x40001002);
    ASSERT_TRUE(backpack != nullptr && backpack->IsContainer());
    DynamicObject* potion = FindObjectBySerial(0x40001011);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->Owner(), backpack);
    ASSERT_NE(FindObjectBySerial(0x40001003), nullptr);
    EXPECT_EQ(FindObjectBySerial(0x40001003)->amount, 120);

    // The dog walks about: its steps are queued for the walk the frames draw, which this test
    // does not run, so where it is headed tells that it moves.
    const auto* dog = static_cast<const Mobile*>(FindObjectBySerial(0x2001));
    ASSERT_TRUE(dog != nullptr && dog->IsMobile());
    const int16_t dogX = dog->x;
    ASSERT_TRUE(PumpUntil([&] {
        const auto* walking = static_cast<const Mobile*>(FindObjectBySerial(0x2001));
        return walking != nullptr && walking->stepCount > 0 &&
               walking->steps[static_cast<size_t>(walking->stepCount - 1)].x != dogX;
    })) << server.LogText();
    EXPECT_TRUE(Recorded("routed 0x77"));
}

TEST_F(LoginLoopback, TheDemoDogBarksIsScratchedAndTheSkillsWindowLocksASkill) {
    testkit::WriteDemoArtAndText(Install().string());
    AsciiFont::LoadAll();
    InstallWindowsHooks();
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(LogInToDemoShard("acct", "secret", "Ranger"));
    ASSERT_TRUE(PumpUntil([] { return !LiveDamageNumbers().empty(); }));
    const DamageNumbersGump* scratch = LiveDamageNumbers().front();
    EXPECT_EQ(scratch->Serial(), 0x2001u);
    EXPECT_EQ(scratch->Text(), "4");
    EXPECT_EQ(scratch->Hue(), DamageNumbersGump::OtherHue);
    DynamicObject* dog = FindObjectBySerial(0x2001);
    ASSERT_NE(dog, nullptr);
    ASSERT_EQ(dog->OverheadTextCount(), 1u);
    const BarkGump* woof = gump_cast<BarkGump>(dog->OverheadText(0));
    ASSERT_NE(woof, nullptr);
    EXPECT_EQ(woof->Text(), "Woof!");

    // Asked for, the skills window opens with the list the server sends back.
    SetSkillsWindowPendingOpen(1);
    PacketWriter request;
    BuildStatusRequestPacket(request, 5, ThePlayer()->Serial());
    SendPacket(request);
    ASSERT_TRUE(PumpUntil([] { return TheSkillsGump() != nullptr; }));
    EXPECT_FALSE(IsSkillsWindowPendingOpen());
    ASSERT_EQ(ThePlayState().skillLocks[16], 2);
    // Locked goes up; the server keeps the lock and sends the list again with it.
    StubCalls().clear();
    TheSkillsGump()->CycleLock(16);
    EXPECT_EQ(ThePlayState().skillLocks[16], 0);
    // A list the server sent before it saw the change may still arrive first; the one it sends for
    // the change carries the new lock.
    ASSERT_TRUE(PumpUntil([&] {
        return server.Logged("received 0x3A") && Recorded("routed 0x3A") &&
               ThePlayState().skillLocks[16] == 0;
    })) << "the server's list agrees";
    EXPECT_EQ(ThePlayState().skillValues[16], 740);
}

TEST_F(LoginLoopback, TheDemoBookIsWrittenInAndKeptByTheServer) {
    // The demo installation's tile data makes the backpack a container.
    testkit::TileDataWriter tiles;
    testkit::AddDemoTiles(tiles);
    ASSERT_TRUE(ApplyTileData(tiles.Bytes()));
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(LogInToDemoShard("acct", "secret", "Ranger"));
    constexpr uint32_t BookSerial = 0x40001013u;
    ASSERT_TRUE(PumpUntil([] { return FindObjectBySerial(BookSerial) != nullptr; }));
    DynamicObject* book = FindObjectBySerial(BookSerial);
    const auto use = [] {
        PacketWriter packet;
        BuildUseObjectPacket(packet, BookSerial);
        SendPacket(packet);
    };
    const auto firstLine = [book](int32_t page) -> std::u16string {
        const BookGump* window = FindBookWindow(book);
        const BookPage* held = window != nullptr ? window->HeldPage(page) : nullptr;
        return held != nullptr && !held->lines.empty() ? held->lines.front() : u"";
    };
    use();
    ASSERT_TRUE(PumpUntil([&] { return firstLine(1) == u"Write here."; }));
    BookGump* window = FindBookWindow(book);
    EXPECT_TRUE(window->IsWritable());
    EXPECT_EQ(window->PageCount(), 4);
    EXPECT_EQ(window->Title(), u"Notes");

    const std::u16string_view kept[] = {u"Kept"};
    PacketWriter page;
    BuildBookPagesPacket(page, BookSerial, 2, kept);
    SendPacket(page);
    window->Close();
    FlushClosedGumps();
    use();
    ASSERT_TRUE(PumpUntil([&] { return firstLine(2) == u"Kept"; }));
    EXPECT_TRUE(server.Logged("received 0x66"));
}

// The demo world answers the paperdoll and profile requests and plays a small party: the
// villager's invitation accepted, a party line, leaving, and the guard's invitation after it.
TEST_F(LoginLoopback, TheDemoWorldShowsThePaperdollTheProfileAndAParty) {
    InstallWindowsHooks();
    // The profile window types only what its font can draw.
    testkit::WriteDemoArtAndText(Install().string());
    LoadUnicodeFonts();
    DemoServerThread server;
    ASSERT_TRUE(server.Opened());
    UseLoginServer(server.LoginPort());
    ASSERT_TRUE(LogInToDemoShard("acct", "secret", "Ranger"));
    const uint32_t player = ThePlayer()->Serial();
    const auto topWindow = [](GumpKind kind) -> Gump* {
        for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
            if (gump->Is(kind) && !gump->IsClosed()) {
                return gump;
            }
        }
        return nullptr;
    };

    // A click on the pointer arrow tells the server.
    OpenPointerGump(ThePlayer()->x + 3, ThePlayer()->y, 1);
    PointerGump::Open()->OnLButtonUp(1, 1);
    ASSERT_TRUE(PumpUntil([&] { return server.Logged("received 0xBF, 6 bytes"); }));

    OpenOwnPaperdoll();
    ASSERT_TRUE(PumpUntil([&] { return topWindow(GumpKind::PaperdollGump) != nullptr; }));
    const auto* doll = gump_cast<PaperdollGump>(topWindow(GumpKind::PaperdollGump));
    EXPECT_TRUE(doll->IsOwn());
    EXPECT_TRUE(doll->CanLift());
    EXPECT_EQ(doll->Title(), "Ranger, a visitor");
    EXPECT_NE(ThePlayer()->layers[5], nullptr) << "the demo shirt is worn";

    RequestProfile(player);
    ASSERT_TRUE(PumpUntil([&] { return topWindow(GumpKind::ProfileGump) != nullptr; }));
    auto* profile = gump_cast<ProfileGump>(topWindow(GumpKind::ProfileGump));
    EXPECT_EQ(profile->Title(), u"Ranger, a visitor");
    EXPECT_EQ(profile->Text2(), u"I came to see the demo world.");
    EXPECT_TRUE(profile->IsEditable());
    StubCalls().clear();
    profile->OnLButtonDown(100, 150);
    profile->OnLButtonUp(100, 150);
    profile->OnKey('!');
    profile->Close();
    ASSERT_TRUE(PumpUntil([&] { return server.Logged("received 0xB8, 72 bytes"); }));
    RequestProfile(player);
    ASSERT_TRUE(PumpUntil([&] { return topWindow(GumpKind::ProfileGump) != nullptr; }));
    EXPECT_EQ(gump_cast<ProfileGump>(topWindow(GumpKind::ProfileGump))->Text2(),
              u"I came to see the demo world.!")
        << "the server kept the edit";

    ASSERT_TRUE(PumpUntil([] { return TheParty().invitationPending; }));
    SendPartyAcceptInvitation();
    ASSERT_TRUE(PumpUntil([&] { return TheParty().members[1].serial == player; }));
    EXPECT_EQ(TheParty().members[0].serial, 0x2003u);
    EXPECT_EQ(TheParty().leaderFlag, 0);
    OpenPartyChat();
    ASSERT_NE(OpenedPartyChat(), nullptr);
    SendPartyPublicMessage(u"Hello, party");
    ASSERT_TRUE(PumpUntil([] {
        const auto& lines = OpenedPartyChat()->List()->Lines();
        return lines.back().text.ends_with(u"]: Hello, party");
    }));

    SendPartyRemoveMember(player);
    ASSERT_TRUE(PumpUntil([] { return TheParty().invitingLeader == 0x2004u; }));
    EXPECT_FALSE(PartyRoster::Contains(player));
    SendPartyAcceptInvitation();
    ASSERT_TRUE(PumpUntil([] { return TheParty().members[0].serial == 0x2004u; }));
    EXPECT_TRUE(server.Logged("received 0xBF"));
}

} // namespace
