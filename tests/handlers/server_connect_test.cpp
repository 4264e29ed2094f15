/*
 * Runs the login flow's connects against servers that answer late or never, and checks the box on
 * screen, the connection and the login panel at each stage. Three waits are covered: the connect
 * to a login or edit server, the relay to a game server, and the wait for the character list after
 * a shard is chosen. Each can end by an answer, by the box's button or by a time limit, and the
 * tests check what every such end leaves behind. Time moves only when a test advances the fake
 * clock, while Pump stands in for the main loop and frees closed windows.
 */
#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "login/server_connect.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "platform/clock.h"
#include "platform/sockets.h"
#include "resources/ascii_font.h"
#include "resources/hues.h"
#include "settings/login_server_address.h"
#include "settings/preferences.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/fake_clock.h"
#include "testkit/message_boxes.h"
#include "testkit/test_server.h"
#include "testkit/unanswering_port.h"
#include "tests/handlers/login_fixture.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/waiting_gump.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace logintest;

// Box texts are compared whole, so the trailing space counts.
constexpr char ConnectingText[] = "Connecting... ";
constexpr char CouldNotConnectText[] =
    "Couldn't connect to Tolvar Online.  Please try again in a few moments.";

// A resolver that answers only when the test lets it: the look-up of a slow name server.
std::atomic<bool> lookupMayAnswer{false};
// Atomic because the look-up runs beside the main loop, which goes on pumping while HeldBackLookup
// sleeps.
std::atomic<int> lookupsAsked{0};

// Blocks its caller until the test sets lookupMayAnswer. Called from the main loop it would hang
// the test, since the flag is set only after further pumps.
std::vector<uint32_t> HeldBackLookup(const std::string&) {
    ++lookupsAsked;
    while (!lookupMayAnswer.load()) {
        platform::SleepMs(1);
    }
    return {platform::LoopbackAddress};
}

// The connects of the login flow against servers that answer late or never, on a clock the test
// turns. Every pump is one pass of the main loop, which must come back at once.
class ServerConnect : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        LoadHues();
        AsciiFont::LoadAll();
        // These two are globals and keep the last test's values, so each test starts with the
        // look-up held back and none counted.
        lookupMayAnswer = false;
        lookupsAsked = 0;
    }
    void TearDown() override {
        // Set first, so that a look-up still waiting can return before its hook and the fixture go
        // away. Otherwise it would loop for ever.
        lookupMayAnswer = true;
        SetHostLookupForTest(nullptr);
        LoginFixture::TearDown();
    }

    // Makes this the only login server listed. A host name may be given in place of the numeric
    // address, with address and port 0.
    static void ListLoginServer(uint32_t address, uint16_t port, const std::string& hostName = "") {
        PreferenceState& preferences = ThePreferenceState();
        preferences.loginServers[0] = {address, port, hostName};
        preferences.loginServerCount = 1;
    }

    // The main menu with a filled panel, and Enter pressed on it.
    static void LogInFromThePanel() {
        OpenMainMenu();
        TheLoginWindows().accountLogin->AccountField()->SetText("acct");
        TheLoginWindows().accountLogin->PasswordField()->SetText("pw");
        TheLoginWindows().accountLogin->OnEnter();
    }

    // Closed windows are freed in every pass, so the box checks that follow see only what is still
    // open. The clock does not move here, so pumping alone never spends a time limit.
    static void Pump(int passes) {
        for (int pass = 0; pass < passes; ++pass) {
            PumpConnections();
            FlushClosedGumps();
        }
    }

    // Pumps until the condition holds; false when it still does not after many passes.
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int pass = 0; pass < 5000 && !done(); ++pass) {
            Pump(1);
            platform::SleepMs(1);
        }
        // Asks once more, so a condition met in the very last pass still counts.
        return done();
    }

    // The main menu hidden behind the server list of one shard, as the server list packet leaves them.
    static ServerListGump* OpenServerListOfOneOverTheMenu() {
        OpenMainMenu();
        return OpenServerListOfOne();
    }

    // Looks for a packet that starts with 0xA0 in the main connection's queue. The connection must
    // be open, because its pointer is followed unchecked.
    static bool ShardChoiceSent() {
        const std::vector<Bytes> sent = QueuedPackets(*TheMainConnection());
        return std::any_of(sent.begin(), sent.end(), [](const Bytes& packet) { return packet[0] == 0xA0; });
    }

    // Null when no box is remembered or when it is another kind of window. The tests check for the
    // button or the text before they pass it on.
    static WaitingGump* Box() { return gump_cast<WaitingGump>(TheLoginWindows().messageBox.Get()); }

    // The box's button is its first child. It may exist but be hidden, so its visibility is what
    // counts.
    static bool BoxHasItsButton() {
        return Box() != nullptr && Box()->FirstChild() != nullptr && Box()->FirstChild()->IsVisible();
    }

    static bool PanelShown() {
        return TheLoginWindows().accountLogin && TheLoginWindows().accountLogin->IsVisible();
    }

    testkit::FakeClock clock;
};

// Steps to one millisecond before the limit, where the attempt must still be pending, and then
// over it: the limit itself already ends the attempt.
TEST_F(ServerConnect, ALoginServerThatNeverAnswersKeepsTheBoxUpUntilTheOneTimeLimit) {
    testkit::UnansweringPort nowhere;
    ASSERT_NE(nowhere.Port(), 0);
    ListLoginServer(platform::LoopbackAddress, nowhere.Port());
    LogInFromThePanel();

    EXPECT_TRUE(IsServerConnectPending()) << "the Enter came back before the connect was made";
    // Comparing the whole list also proves that no second box is open.
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{ConnectingText});
    EXPECT_TRUE(BoxHasItsButton()) << "the box offers its cancel";
    EXPECT_FALSE(PanelShown());
    Pump(20);
    clock.Advance(ServerConnectTimeLimitMs - 1);
    Pump(1);
    EXPECT_TRUE(IsServerConnectPending()) << "the time limit is for the whole attempt, not yet spent";
    EXPECT_TRUE(IsMessageBoxOpen(ConnectingText));

    clock.Advance(1);
    Pump(1);
    EXPECT_FALSE(IsServerConnectPending());
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{CouldNotConnectText});
    // The same handler serves the connecting box's cancel and the message's OK; here it is the OK.
    WaitingGump::OnCancelLogout(Box());
    FlushClosedGumps();
    EXPECT_TRUE(PanelShown()) << "the box's OK brings the login panel back";
}

TEST_F(ServerConnect, TheCancelEndsALoginServerConnectAndShowsThePanelAgain) {
    testkit::UnansweringPort nowhere;
    ASSERT_NE(nowhere.Port(), 0);
    ListLoginServer(platform::LoopbackAddress, nowhere.Port());
    LogInFromThePanel();
    Pump(5);
    ASSERT_TRUE(BoxHasItsButton());

    WaitingGump::OnCancelLogout(Box());
    FlushClosedGumps();
    EXPECT_FALSE(IsServerConnectPending());
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
    EXPECT_TRUE(PanelShown());
    // Spends the whole limit after the cancel. A timer left running would now put up the
    // could-not-connect box.
    clock.Advance(ServerConnectTimeLimitMs);
    Pump(1);
    EXPECT_TRUE(OpenMessageBoxTexts().empty()) << "a cancelled attempt has no time-out left to report";
}

TEST_F(ServerConnect, ALoginServersHostNameIsLookedUpWhileTheLoopGoesOn) {
    testkit::TestServer server;
    // The server waits for a packet starting with 0x80, the account login, so finishing without
    // failures proves that the connect led on to the login.
    server.Expect(0x80);
    server.Start();
    SetHostLookupForTest(HeldBackLookup);
    // The port travels inside the name, after a comma, so the numeric address and port can stay 0.
    ListLoginServer(0, 0, "login.example," + std::to_string(server.Port()));
    LogInFromThePanel();

    // Waits until the look-up has really begun; only then do the twenty passes below show that the
    // loop runs on beside it.
    ASSERT_TRUE(PumpUntil([] { return lookupsAsked.load() > 0; }));
    Pump(20);
    EXPECT_TRUE(IsServerConnectPending()) << "the name server has not answered yet";
    EXPECT_TRUE(IsMessageBoxOpen(ConnectingText));

    lookupMayAnswer = true;
    ASSERT_TRUE(PumpUntil([] { return !IsServerConnectPending(); }));
    EXPECT_TRUE(IsMainConnectionOpen());
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{"Verifying Account... "});
    ASSERT_TRUE(PumpUntil([&] { return server.Finished(); }))
        << "the account login reached the looked-up server";
    // Join comes before Failures is read, so that the server has stopped writing to it.
    server.Join();
    EXPECT_TRUE(server.Failures().empty());
}

TEST_F(ServerConnect, AnEditServersHostNameIsLookedUpWhileTheLoopGoesOn) {
    // Port 0 lets the system pick a free port, which comes back in port. Nothing accepts on this
    // socket: the system completes the connect for a listening socket by itself, which is enough
    // for the connection to count as open.
    uint16_t port = 0;
    const platform::SocketHandle listening =
        platform::OpenListeningSocket(platform::LoopbackAddress, 0, port);
    ASSERT_NE(listening, platform::NoSocket);
    SetHostLookupForTest(HeldBackLookup);
    // No login server is listed in this test; the edit server's name alone decides where the
    // connect goes.
    ThePreferenceState().editServerHostName = "edit.example";
    ThePreferenceState().editServerPort = port;
    LogInFromThePanel();

    ASSERT_TRUE(PumpUntil([] { return lookupsAsked.load() > 0; }));
    Pump(20);
    EXPECT_TRUE(IsServerConnectPending()) << "the name server has not answered yet";
    EXPECT_FALSE(IsMainConnectionOpen());

    lookupMayAnswer = true;
    EXPECT_TRUE(PumpUntil([] { return !IsServerConnectPending(); }));
    EXPECT_TRUE(IsMainConnectionOpen()) << "the connection went to the looked-up edit server";
    // The preferences are process-wide, so the edit server is removed again before it can steer
    // another login.
    ThePreferenceState().editServerHostName.clear();
    ThePreferenceState().editServerPort = 0;
    platform::CloseSocket(listening);
}

TEST_F(ServerConnect, ARelayToAGameServerThatNeverAnswersEndsInTheAttachBoxAtTheTimeLimit) {
    testkit::UnansweringPort nowhere;
    ASSERT_NE(nowhere.Port(), 0);
    AddSession("", false);
    // The relay is started directly, without a login before it, so the session and the active flag
    // are set by hand as the login would have left them.
    TheNetworkState().CurrentShardSession = TheNetworkState().ShardSessionList.front().get();
    TheNetworkState().LoginFlowActive = true;
    LoginFlow::ConnectToGameServer(platform::LoopbackAddress, nowhere.Port());

    EXPECT_TRUE(IsServerConnectPending());
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{ConnectingText});
    EXPECT_TRUE(BoxHasItsButton());
    Pump(20);
    clock.Advance(ServerConnectTimeLimitMs);
    Pump(1);
    EXPECT_FALSE(IsServerConnectPending());
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    ASSERT_EQ(OpenMessageBoxTexts().size(), 1u);
    // Only a part of the text is compared, enough to tell the attach message from the
    // could-not-connect one.
    EXPECT_NE(OpenMessageBoxTexts()[0].find("could not attach"), std::string::npos);
}

TEST_F(ServerConnect, TheCancelEndsARelayAndGoesBackToTheMainMenu) {
    testkit::UnansweringPort nowhere;
    ASSERT_NE(nowhere.Port(), 0);
    AddSession("", false);
    TheNetworkState().CurrentShardSession = TheNetworkState().ShardSessionList.front().get();
    TheNetworkState().LoginFlowActive = true;
    // Makes this a relay out of a running game. The cancel must then end the game session as well
    // as the connect.
    TheGameSession().Begin();
    LoginFlow::ConnectToGameServer(platform::LoopbackAddress, nowhere.Port());
    Pump(5);
    ASSERT_TRUE(BoxHasItsButton()) << "a relay in the world puts the box up too";

    WaitingGump::OnCancelLogout(Box());
    FlushClosedGumps();
    EXPECT_FALSE(IsServerConnectPending());
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_FALSE(TheGameSession().Active());
    // The test never opened the main menu, so finding it here shows that the cancel built it.
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
}

TEST_F(ServerConnect, AShardChoiceNeverAnsweredEndsInTheLoginPanelWithAMessageAtTheTimeLimit) {
    AddSession("", false);
    // Enter on the list sends the shard choice over the connection that is already open. From here
    // the wait is for the character list, with a time limit of its own, and no new connect is
    // pending.
    OpenServerListOfOneOverTheMenu()->OnEnter();
    FlushClosedGumps();

    EXPECT_TRUE(ShardChoiceSent());
    EXPECT_FALSE(TheLoginWindows().serverList);
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{ConnectingText})
        << "a box stands where the list was";
    EXPECT_TRUE(BoxHasItsButton());
    Pump(20);
    // One millisecond before the limit the box and the connection must both still stand.
    clock.Advance(CharacterListTimeLimitMs - 1);
    Pump(1);
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{ConnectingText});
    EXPECT_TRUE(IsMainConnectionOpen());

    clock.Advance(1);
    Pump(1);
    // The time-out closes the connection itself, so a late answer has nothing left to arrive on.
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{CouldNotConnectText});
    WaitingGump::OnCancelLogout(Box());
    FlushClosedGumps();
    EXPECT_TRUE(PanelShown()) << "the message's OK brings the login panel back";
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
}

TEST_F(ServerConnect, TheCancelAfterTheShardChoiceGoesBackToTheLoginPanel) {
    AddSession("", false);
    OpenServerListOfOneOverTheMenu()->OnEnter();
    FlushClosedGumps();
    ASSERT_TRUE(BoxHasItsButton());

    WaitingGump::OnCancelLogout(Box());
    FlushClosedGumps();
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
    clock.Advance(CharacterListTimeLimitMs);
    Pump(1);
    EXPECT_TRUE(OpenMessageBoxTexts().empty()) << "a cancelled wait has no time-out left to report";
}

TEST_F(ServerConnect, EnterOnTheBoxAfterTheShardChoiceCancelsTheWait) {
    AddSession("", false);
    OpenServerListOfOneOverTheMenu()->OnEnter();
    FlushClosedGumps();
    ASSERT_TRUE(BoxHasItsButton());
    Gump* focus = KeyboardFocusGump();
    // Without the keyboard focus, Enter would go to some other window and the wait could not be
    // cancelled by key.
    ASSERT_EQ(focus, Box()) << "the box that offers the cancel holds the keys";

    focus->OnKey(KeyEnter);
    FlushClosedGumps();
    EXPECT_FALSE(IsMainConnectionOpen());
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(OpenMessageBoxTexts().empty());
}

TEST_F(ServerConnect, TheWaitEndsWithoutAWordWhenAnotherBoxTakesItsPlace) {
    AddSession("", false);
    OpenServerListOfOneOverTheMenu()->OnEnter();
    FlushClosedGumps();
    // What the character list's screen and a refusal's box do: the waiting box goes.
    ShowLoginBox("That character does not exist.", false);
    FlushClosedGumps();
    clock.Advance(CharacterListTimeLimitMs);
    Pump(1);
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{"That character does not exist."});
    EXPECT_TRUE(IsMainConnectionOpen());
}

TEST_F(ServerConnect, TheListsOwnConnectingBoxGivesWayToTheWaitsBox) {
    AddSession("", false);
    // Starts the wait directly, which puts its own box into messageBox before the list's box opens
    // with the same text.
    StartCharacterListWait();
    Gump* waiting = TheLoginWindows().messageBox.Get();
    Gump* listsBox = OpenWaitingGump(ConnectingText);
    // A wait is already showing its box, so the newcomer is closed and not remembered. After the
    // flush listsBox must not be used.
    AdoptConnectingNotice(listsBox);
    FlushClosedGumps();
    EXPECT_EQ(OpenMessageBoxTexts(), std::vector<std::string>{ConnectingText}) << "one box, not two";
    EXPECT_EQ(TheLoginWindows().messageBox.Get(), waiting);
}

} // namespace
