/*
 * Runs the messenger client against a peer in the same process over loopback sockets and checks
 * both the lines it sends and the effects it has. What the client would show goes through hooks
 * into one shared Seen record, and its clock is a number the tests set by hand. The fixture opens
 * a main connection first, because the messenger makes no connection without one; a test then
 * calls Start or Connect, passes lines in with Deliver and collects the answers with Received.
 * Received empties the peer's list, so an expectation covers only the lines sent since the last
 * call.
 */
#include "display/system_lines.h"
#include "messenger/gm_chat_gump.h"
#include "messenger/messenger_connection.h"
#include "messenger/messenger_dispatch.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "messenger/messenger_window_calls.h"
#include "net/connection_registry.h"
#include "platform/sockets.h"
#include "settings/login_server_address.h"
#include "settings/messenger_settings.h"
#include "settings/preferences_files.h"
#include "settings/settings_paths.h"
#include "testkit/chat_install_fixture.h"
#include "testkit/messenger_peer.h"
#include "ui/gump_list.h"
#include "ui/key_codes.h"
#include "ui/text_list_panel.h"
#include "ui/yes_no_gump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t Loopback = 0x7F000001;

using Lines = std::vector<std::u16string>;

// What the messenger's effects reached, recorded by the hooks below.
struct Seen {
    std::vector<std::u16string> pages;
    int pageFailures = 0;
    int refreshes = 0;
    std::vector<std::string> systemMessages;
    std::vector<std::pair<std::u16string, int>> systemLines; // text, hue
    std::vector<std::u16string> notices;
    std::vector<std::tuple<size_t, int, bool, bool>> pendingActions;
    // The callback handed over with the latest notice; a test calls it to play the player
    // accepting.
    void (*lastAccept)() = nullptr;
    // This flag and the next are set by the tests to steer the hooks, unlike the recorded fields
    // above.
    bool inboxOpen = false;
    bool noticeBoxes = true;
};

// One static record, because the window calls are const and the hook lambdas capture nothing, so
// neither could hold results of its own.
Seen& TheSeen() {
    static Seen seen;
    return seen;
}

// Returned by reference so a test can move the time. The clock lambda set in SetUp reads it on
// each call, so a change takes effect at once.
int64_t& FakeNow() {
    static int64_t now = 1000;
    return now;
}

// The messenger windows, recording what they were asked.
struct RecordingWindows final : MessengerWindowCalls {
    bool IsInboxOpen() const override { return TheSeen().inboxOpen; }
    void ShowWebPage(std::u16string_view html) const override { TheSeen().pages.emplace_back(html); }
    void ShowPageFailed() const override { ++TheSeen().pageFailures; }
    void RefreshMessengerWindows() const override { ++TheSeen().refreshes; }
    void RunPendingMessageAction(size_t index, int action, bool fromInbox, bool fromReader) const override {
        TheSeen().pendingActions.emplace_back(index, action, fromInbox, fromReader);
    }
    bool ShowNotice(std::u16string_view text, int32_t, int32_t, int32_t width, int32_t height, bool,
                    void (*accept)()) const override {
        // Leaves before recording anything, so a refused notice appears neither in notices nor in
        // lastAccept.
        if (!TheSeen().noticeBoxes) {
            return false;
        }
        EXPECT_EQ(width, 150);
        EXPECT_EQ(height, 100);
        TheSeen().notices.emplace_back(text);
        TheSeen().lastAccept = accept;
        return true;
    }
};

void FillHooks() {
    TheSystemLines().showSystemMessage = [](int, int, const char* text) {
        TheSeen().systemMessages.emplace_back(text);
    };
    TheSystemLines().showWideSystemMessage = [](int hue, int, const char16_t* text) {
        // The pair holds the text first and the hue second, the reverse of the hook's parameters.
        TheSeen().systemLines.emplace_back(std::u16string(text), hue);
    };
}

// The program's messenger wired to a messaging peer of the test kit, with a main connection open to
// a listener of the test's own (the game server the messenger's host defaults to).
class MessengerLink : public ChatInstallFixture {
  protected:
    void SetUp() override {
        ChatInstallFixture::SetUp();
        // The record and the clock are static and outlive a test, so both go back to their
        // starting values here.
        TheSeen() = Seen{};
        FakeNow() = 1000;
        SetMessengerClock([] { return FakeNow(); });
        UseMessengerWindowCalls(windows_);
        FillHooks();
        uint16_t gamePort = 0;
        // Port 0 lets the system pick a free port, which comes back in gamePort. The test does not
        // accept on this socket; the system completes the connection from the listen queue.
        gameServer_ = platform::OpenListeningSocket(Loopback, 0, gamePort);
        ASSERT_TRUE(ConnectMainConnection(Loopback, gamePort));
    }
    void TearDown() override {
        ChatInstallFixture::TearDown();
        // The listener closes last, so it is still open while the base class tears down.
        platform::CloseSocket(gameServer_);
    }

    // An empty host makes the messenger use the host of the main connection, and an account id of
    // -1 keeps it from connecting at all.
    void Start(int32_t accountId, std::string host = "") {
        MessengerSettings settings;
        settings.host = std::move(host);
        settings.port = peer.Port();
        settings.accountId = accountId;
        StartMessenger(settings);
    }

    // Pumps the client and lets the peer work until done holds, for at most two seconds.
    bool PumpUntil(const std::function<bool()>& done) {
        // Client and peer share this thread, so both get a turn in each pass, and the short sleep
        // lets the sockets deliver. Tests that expect false wait through all 2000 turns, which
        // makes them the slow ones.
        for (int turn = 0; turn < 2000; ++turn) {
            PumpMessenger();
            peer.AcceptWaiting();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    bool Connect() {
        Start(7);
        // Waits for both ends, since the peer and the client need not notice the connection in the
        // same turn.
        return PumpUntil([this] { return peer.Connected() && IsMessengerConnected(); });
    }

    // The lines the client sent, after pumping long enough for them to arrive.
    Lines Received() {
        Lines lines;
        // Runs all 50 turns even after a line has arrived, so a line too many is also caught.
        for (int turn = 0; turn < 50; ++turn) {
            PumpMessenger();
            for (std::u16string& line : peer.TakeLines()) {
                lines.push_back(std::move(line));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return lines;
    }

    // The peer sends a line and the client handles it.
    void Deliver(std::u16string_view line) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(peer.Send(line));
        // A fixed number of turns, as some lines are expected to change nothing and so offer no
        // condition to wait for.
        for (int turn = 0; turn < 30; ++turn) {
            PumpMessenger();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Built with the fixture object, of which the framework makes a new one per test, so its port
    // is known before Start and its counts begin afresh.
    testkit::MessengerPeer peer;

  private:
    platform::SocketHandle gameServer_ = platform::NoSocket;
    RecordingWindows windows_;
};

void WriteSettings(const std::string& text) {
    const std::string path = SettingsWritePath(MainPreferencesName);
    ASSERT_FALSE(path.empty());
    // Binary mode keeps the line ends exactly as given.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// HandleGmsLine is called directly in the table below, past the splitter, so the NUL unit must
// already be gone.
std::vector<uint8_t> BytesOf(std::u16string_view line) {
    std::vector<uint8_t> bytes = EncodeGmsLine(line);
    bytes.resize(bytes.size() - 2);
    return bytes;
}

TEST_F(MessengerLink, WithoutAnAccountIdNoSocketIsEverOpened) {
    // The host and the peer's port are both valid, which leaves the missing account id as the only
    // reason not to connect.
    Start(-1, "127.0.0.1");
    for (int turn = 0; turn < 200; ++turn) {
        PumpMessenger();
        // One second more than the reconnect interval per turn, so the interval can't be what
        // holds a connection back.
        FakeNow() += 61;
    }
    EXPECT_FALSE(peer.AcceptWaiting());
    ASSERT_NE(TheGmsSock(), nullptr);
    EXPECT_EQ(TheGmsSock()->Handle(), platform::NoSocket);
    EXPECT_FALSE(Messenger().LastReconnectTime.has_value());
    EXPECT_EQ(Messenger().MessengerListState, MessengerNotAvailable);
    // A line still queues, and waits for a connection that never comes.
    EXPECT_TRUE(GmsSendLine(GmsRequestList, std::u16string_view{}));
    PumpMessenger();
    EXPECT_FALSE(peer.AcceptWaiting());
}

TEST_F(MessengerLink, NoConnectionBeforeStartUpAndNoneAfterDeletion) {
    DeleteMessagingConnection();
    EXPECT_EQ(TheGmsSock(), nullptr);
    PumpMessenger();
    // Without a connection object there is no queue, so both send functions report false.
    EXPECT_FALSE(GmsSendLine(GmsRequestList, std::u16string_view{}));
    EXPECT_FALSE(GmsSendAsciiLine(0, "leaving"));
}

TEST_F(MessengerLink, ConnectsToTheGameServersHostAndSendsComposedLines) {
    ASSERT_TRUE(Connect());
    EXPECT_EQ(MessengerMailDomain(), u"127.0.0.1");
    EXPECT_TRUE(GmsSendLine(GmsRequestList, u"ignored"));
    // The state changes when the request is queued, before anything is pumped or answered.
    EXPECT_EQ(Messenger().MessengerListState, MessengerWaitingForList);
    EXPECT_TRUE(GmsSendAsciiLine(0, "leaving"));
    // The byte E9 becomes the unit U+00E9: one byte gives one unit, with no UTF-8 decoding.
    EXPECT_TRUE(GmsSendAsciiLine(GmsRequestBody, "\xE9"));
    EXPECT_EQ(Received(), (Lines{u"/s \r\n", u"ECHO: leaving\r\n", u"/r \u00E9\r\n"}));
}

TEST_F(MessengerLink, ALineLongerThanTheComposingBufferIsRefused) {
    ASSERT_TRUE(Connect());
    // The argument alone is GmsComposeUnits long, so the word and line break take it over. The
    // refused line must leave no trace: only the next one reaches the peer.
    EXPECT_FALSE(GmsSendLine(GmsGetPage, std::u16string(GmsComposeUnits, u'x')));
    EXPECT_TRUE(GmsSendLine(GmsGetPage, u"default.htm"));
    EXPECT_EQ(Received(), (Lines{u"/g default.htm\r\n"}));
}

TEST_F(MessengerLink, PeerCloseReconnectsOnlyAfterSixtyInjectedSeconds) {
    ASSERT_TRUE(Connect());
    ASSERT_EQ(peer.AcceptedCount(), 1);
    EXPECT_EQ(Messenger().LastReconnectTime, 1000);
    peer.CloseConnection();
    ASSERT_TRUE(PumpUntil([] { return TheGmsSock()->Handle() == platform::NoSocket; }));
    EXPECT_EQ(Messenger().MessengerListState, MessengerNotAvailable);

    // 1060 - 1000 is exactly 60, which is not yet enough; the next attempt needs 61 seconds.
    FakeNow() = 1060;
    EXPECT_FALSE(PumpUntil([this] { return peer.AcceptedCount() > 1; }));
    EXPECT_EQ(Messenger().LastReconnectTime, 1000);

    FakeNow() = 1061;
    ASSERT_TRUE(PumpUntil([this] { return peer.Connected() && IsMessengerConnected(); }));
    EXPECT_EQ(peer.AcceptedCount(), 2);
    EXPECT_EQ(Messenger().LastReconnectTime, 1061);
    // The new connection carries lines both ways.
    EXPECT_TRUE(GmsSendLine(GmsCloseInbox, std::u16string_view{}));
    EXPECT_EQ(Received(), (Lines{u"/y \r\n"}));
}

TEST_F(MessengerLink, NoConnectWhileTheGameConnectionIsClosed) {
    CloseMainConnection();
    // The host is named outright, so the attempt can't be missing merely for want of an address.
    Start(7, "127.0.0.1");
    EXPECT_FALSE(PumpUntil([this] { return peer.AcceptedCount() > 0; }));
    // No attempt was made at all; even a failed one isn't what stopped it.
    EXPECT_FALSE(Messenger().LastReconnectTime.has_value());
}

TEST_F(MessengerLink, AHostNameIsLookedUpWhileThePumpGoesOnThenConnectedAtOnce) {
    // The look-up has to run off the pumping thread: it blocks until mayAnswer is set, which this
    // test does only after more pumping. The flags are static so that the lambda needs no capture,
    // and are set again below because statics keep their values if the test is repeated.
    static std::atomic<bool> mayAnswer;
    static std::atomic<int> asked;
    mayAnswer = false;
    asked = 0;
    SetHostLookupForTest([](const std::string&) {
        ++asked;
        while (!mayAnswer.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::vector<uint32_t>{platform::LoopbackAddress};
    });
    Start(7, "messenger.example");
    ASSERT_TRUE(PumpUntil([] { return asked.load() > 0; }));
    // The look-up is still waiting here, so these passes must neither block nor start a second
    // one.
    for (int pass = 0; pass < 20; ++pass) {
        PumpMessenger();
    }
    EXPECT_EQ(asked.load(), 1) << "one look-up at a time";
    EXPECT_EQ(peer.AcceptedCount(), 0) << "no connect before the name server answers";

    // The fake clock has not moved since SetUp, so a client that waited out the reconnect interval
    // would not connect.
    mayAnswer = true;
    EXPECT_TRUE(PumpUntil([this] { return peer.Connected() && IsMessengerConnected(); }))
        << "the answer is used at once, not a reconnect interval later";
    EXPECT_EQ(MessengerWebHost(), u"messenger.example");
    // The hook is not part of the fixture, so it is taken out here before later tests run.
    SetHostLookupForTest(nullptr);
}

TEST_F(MessengerLink, StartUpReadsTheSettingsFile) {
    // The Port=1 ahead of the section is a decoy: connecting to the peer proves that the port came
    // from [Messenger].
    WriteSettings("Port=1\n[Messenger]\nHost=127.0.0.1\nPort=" + std::to_string(peer.Port()) +
                  "\nMailDomain=mail.test\nAccountId=42\n");
    CreateMessagingConnection();
    EXPECT_EQ(Messenger().MessengerId, 42);
    EXPECT_EQ(MessengerMailDomain(), u"mail.test");
    EXPECT_TRUE(PumpUntil([this] { return peer.Connected() && IsMessengerConnected(); }));
}

TEST_F(MessengerLink, StartUpWithoutTheSectionLeavesTheMessengerOff) {
    // Neither the id before any section nor the one under [Other] may be taken, so MessengerId
    // stays -1.
    WriteSettings("AccountId=42\n[Other]\nAccountId=43\n");
    CreateMessagingConnection();
    EXPECT_EQ(Messenger().MessengerId, -1);
    EXPECT_FALSE(PumpUntil([this] { return peer.AcceptedCount() > 0; }));
}

// Message 5 has no Read line and counts as new, while 6 is marked read. The store does not keep
// this order: Amy's message 6 ends up at index 0 and message 5 at index 1, which later tests rely
// on.
constexpr char16_t UnreadList[] =
    u"/s\r\n"
    u"5\r\nTo: \"Zed\" <7@mail.test>\r\nFrom: \"Ann\" <2@mail.test>\r\nDate: Tue, Mar 9 10:00:00 2004 EST\r\n"
    u"Subject: Hello\r\n"
    u"6\r\nTo: \"Amy\" <7@mail.test>\r\nFrom: \"Bob\" <3@mail.test>\r\nSubject: Old news\r\nRead: 1\r\n";
constexpr char16_t ReadList[] = u"/s\r\n8\r\nTo: \"Amy\" <7@mail.test>\r\nSubject: Seen\r\nRead: 1\r\n";
// Handled as a notice from the service: it is not stored, but deleted and answered with a request
// for the address list.
constexpr char16_t NoticeList[] = u"/s\r\n9\r\nFrom: \"0\"<0@0>(0)\r\nSubject: new_address\r\n";

// Every incoming command word, in either case, with its effect; words the client never takes and
// lines too short to carry a word change nothing.
TEST_F(MessengerLink, DispatcherTable) {
    struct Case {
        std::u16string line;
        std::function<bool(const Seen&)> effect;
    };
    // In the address row a lone dot ends the list, so "Late" is not counted and two entries
    // remain. The chat rows run with no chat window open and must therefore raise no notice.
    const Case cases[] = {
        {u"/h\r\n<p>page</p>",
         [](const Seen& s) { return s.pages == std::vector<std::u16string>{u"<p>page</p>"}; }},
        {u"/H\r\n<p>Page</p>",
         [](const Seen& s) { return s.pages == std::vector<std::u16string>{u"<p>Page</p>"}; }},
        {u"/h", [](const Seen& s) { return s.pages == std::vector<std::u16string>{u""}; }},
        {u"/f\r\n", [](const Seen& s) { return s.pageFailures == 1; }},
        {u"/k Server restarts soon\r\nsecond line",
         [](const Seen& s) {
             // Only the first line of the text is shown, in hue 43.
             return s.systemLines ==
                    std::vector<std::pair<std::u16string, int>>{{u"Server restarts soon", 43}};
         }},
        {u"/K",
         [](const Seen& s) {
             // A word without text still shows an empty line.
             return s.systemLines == std::vector<std::pair<std::u16string, int>>{{u"", 43}};
         }},
        {UnreadList,
         [](const Seen& s) {
             return s.refreshes == 1 &&
                    s.systemMessages == std::vector<std::string>{"You have a new message."} &&
                    TheMessageStore().Count() == 2 && TheMessageStore().At(0).toName == u"Amy" &&
                    Messenger().MessengerListState == MessengerListReceived;
         }},
        {ReadList,
         [](const Seen& s) {
             return s.refreshes == 1 && s.systemMessages.empty() && TheMessageStore().Count() == 1;
         }},
        {u"/b\r\n<1@mail.test> \"Staff\" (\u0003)\n<2@mail.test> \"Ann\" (friend)\n.\n<3@x> \"Late\" (x)\n",
         [](const Seen&) { return TheAddressStore().Count() == 2 && TheAddressStore().At(0).systemEntry; }},
        {u"/r\r\n5\r\nSubject: Hello\r\n\r\nBody\r\n.\r\n",
         [](const Seen& s) { return s.pendingActions.empty(); }},
        {u"/x\r\nTo: <1@x>", [](const Seen& s) { return s.pages.empty() && s.refreshes == 0; }},
        {u"/z\r\n", [](const Seen& s) { return s.pages.empty() && s.refreshes == 0; }},
        {u"/", [](const Seen& s) { return s.pages.empty() && s.systemLines.empty(); }},
        {u"", [](const Seen& s) { return s.pages.empty() && s.systemLines.empty(); }},
        {u"h\r\n/h", [](const Seen& s) { return s.pages.empty(); }},
        {u"/m\r\n1 Ann hi", [](const Seen& s) { return s.notices.empty(); }},
        {u"/e\r\n", [](const Seen& s) { return s.notices.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        // The record, both stores and the list state are shared, so each case starts by clearing
        // what the one before it left.
        TheSeen() = Seen{};
        ResetMessageStore();
        ResetAddressStore();
        Messenger().MessengerListState = MessengerNotAvailable;
        HandleGmsLine(BytesOf(c.line));
        EXPECT_TRUE(c.effect(TheSeen()));
    }
}

TEST_F(MessengerLink, ListsAndBodiesAnswerTheService) {
    ASSERT_TRUE(Connect());
    // The service announces new mail, and the client answers by asking for the list.
    Deliver(u"/p\r\n");
    EXPECT_EQ(Received(), (Lines{u"/s \r\n"}));
    EXPECT_EQ(Messenger().MessengerListState, MessengerWaitingForList);

    Deliver(NoticeList);
    EXPECT_EQ(TheMessageStore().Count(), 0u);
    EXPECT_EQ(Received(), (Lines{u"/o 9\r\n", u"/b \r\n"}));

    Deliver(UnreadList);
    ASSERT_EQ(TheMessageStore().Count(), 2u);
    // A body only counts while the message window is open.
    Deliver(u"/r\r\n5\r\nSubject: Hello\r\n\r\nBody\r\n.\r\n");
    EXPECT_FALSE(TheMessageStore().At(1).bodyLoaded);

    TheSeen().inboxOpen = true;
    // Stands for a reply chosen before the body was there. The action runs once the body arrives,
    // with index 1 for message 5.
    Messenger().PendingMessageAction = PendingReply;
    Messenger().PendingFromInbox = true;
    Deliver(u"/r\r\n5\r\nSubject: Hello\r\n\r\nBody\r\n.\r\n");
    EXPECT_EQ(TheMessageStore().At(1).body, u"Body");
    EXPECT_EQ(TheSeen().pendingActions,
              (std::vector<std::tuple<size_t, int, bool, bool>>{{1, PendingReply, true, false}}));

    // DEAD in place of a message makes the client ask for the list again. No further action runs,
    // so the count of 1 is the one from before.
    Deliver(u"/r\r\n5\r\nDEAD\r\n");
    EXPECT_EQ(Received(), (Lines{u"/s \r\n"}));
    EXPECT_EQ(TheSeen().pendingActions.size(), 1u);
}

TEST_F(MessengerLink, GmChatOpenTypedLineAndCloseSendOneCommandEach) {
    ASSERT_TRUE(Connect());
    Deliver(u"/i\r\n12 Seer Ann");
    ASSERT_EQ(TheSeen().notices, (std::vector<std::u16string>{u"A GM is requesting a chat session."}));
    EXPECT_EQ(Messenger().GmChatSessionId, 12);
    EXPECT_EQ(Messenger().GmChatPartnerName, u"Seer Ann");
    // The request alone opens no window; that waits for the accept callback.
    EXPECT_EQ(TheGmChatGump(), nullptr);

    ASSERT_NE(TheSeen().lastAccept, nullptr);
    TheSeen().lastAccept();
    GmChatGump* chat = TheGmChatGump();
    ASSERT_NE(chat, nullptr);
    // Accepting sends the session id and name back as they came in the request.
    EXPECT_EQ(Received(), (Lines{u"/i 12 Seer Ann\r\n"}));
    ASSERT_FALSE(chat->History()->Lines().empty());
    EXPECT_EQ(chat->History()->Lines().front().text, u"Welcome to Tolvar Online GM chat!");
    EXPECT_EQ(chat->TitleList()->Lines().front().text, u"TOLVAR ONLINE GM CHAT");

    // A second request while the window is open changes nothing; opening again only raises it.
    Deliver(u"/i\r\n13 Other");
    EXPECT_EQ(TheSeen().notices.size(), 1u);
    EXPECT_EQ(Messenger().GmChatSessionId, 12);
    OpenGmChat();
    EXPECT_EQ(TheGmChatGump(), chat);

    for (const char16_t unit : std::u16string_view(u"hi there")) {
        chat->OnKey(unit);
    }
    chat->OnKey(KeyEnter);
    // The first Enter has emptied the input, so this one sends a line with no text after the name.
    chat->OnKey(KeyEnter);
    // The dollar sign works like Enter: it sends "now" and is not part of the text.
    chat->InsertText(u"now$");
    EXPECT_EQ(Received(),
              (Lines{u"/m 12 Seer Ann hi there\r\n", u"/m 12 Seer Ann \r\n", u"/m 12 Seer Ann now\r\n"}));
    // Typed lines are not added to the history by the client, which still holds only the welcome
    // line.
    EXPECT_EQ(chat->History()->LineCount(), 1);

    Deliver(u"/m\r\n12 Seer Ann Seer Ann: how can I help?");
    // The leading id and partner name are cut off, so only the text after them is shown.
    EXPECT_EQ(chat->History()->Lines().back().text, u"Seer Ann: how can I help?");

    chat->Close();
    FlushClosedGumps();
    EXPECT_EQ(TheGmChatGump(), nullptr);
    EXPECT_EQ(Received(), (Lines{u"/e 12 Seer Ann\r\n"}));
}

TEST_F(MessengerLink, TheGmEndingTheSessionClosesTheWindowWithANotice) {
    ASSERT_TRUE(Connect());
    Deliver(u"/i\r\n3 Seer Bo");
    ASSERT_NE(TheSeen().lastAccept, nullptr);
    TheSeen().lastAccept();
    ASSERT_NE(TheGmChatGump(), nullptr);
    // Takes the "/i" answer off the peer's list, so the check at the end sees only what closing
    // sends.
    Received();
    Deliver(u"/e\r\n");
    EXPECT_EQ(TheGmChatGump(), nullptr);
    EXPECT_EQ(TheSeen().notices.back(), u"The GM has ended this chat session.");
    FlushClosedGumps();
    // Closing the window reports "/e" to the service even when the GM was the one to end the
    // session.
    EXPECT_EQ(Received(), (Lines{u"/e 3 Seer Bo\r\n"}));
}

TEST_F(MessengerLink, GmChatNeedsAnOpenConnection) {
    Start(-1);
    // A session id is set by hand, so the closed connection is what keeps the window from opening.
    Messenger().GmChatSessionId = 1;
    OpenGmChat();
    EXPECT_EQ(TheGmChatGump(), nullptr);
}

TEST_F(MessengerLink, WithoutNoticeBoxesAPlainQuestionAsksForTheGmChat) {
    ASSERT_TRUE(Connect());
    // Makes ShowNotice return false, and the client then falls back to a question gump at the
    // front of the list.
    TheSeen().noticeBoxes = false;
    Deliver(u"/i\r\n4 Seer Cy");
    // The cast gives null for an empty list as well as for another kind of gump, so the next check
    // covers both.
    const auto* question = dynamic_cast<const YesNoGump*>(GumpList().front);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Question(), u"A GM is requesting a chat session.");
    EXPECT_EQ(TheGmChatGump(), nullptr);
}

} // namespace
