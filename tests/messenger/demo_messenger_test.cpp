/*
 * Runs the demo messaging service and a raw socket client in one thread and checks the service's
 * answers. Ask sends one command, lets the service take turns while it collects the reply bytes,
 * and returns the parsed lines. The tests feed those lines to the stores and parsers of the
 * messenger code, so they also show that both sides agree on the format. Each test gets a fresh
 * service, and its commands depend on the ones before.
 */
#include "messenger/messenger_lines.h"
#include "messenger/messenger_stores.h"
#include "platform/sockets.h"
#include "testkit/demo_messenger.h"
#include "testkit/messenger_peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t Loopback = 0x7F000001;

// A client of the demo messaging service speaking the wire form directly.
class DemoMessengerService : public ::testing::Test {
  protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, which Port then reports to the client.
        ASSERT_TRUE(service.Open(0));
        client = platform::OpenTcpSocket();
        ASSERT_TRUE(platform::ConnectSocket(client, Loopback, service.Port(), 2000));
        // The service runs only when Ask calls it, on this same thread. A blocking receive would
        // wait for an answer that nobody could send.
        platform::SetSocketBlocking(client, false);
    }
    void TearDown() override { platform::CloseSocket(client); }

    // The lines the service answers to one command.
    std::vector<GmsLine> Ask(std::u16string_view command) {
        const std::vector<uint8_t> bytes = testkit::MessengerLineBytes(command);
        EXPECT_EQ(platform::SendOnSocket(client, bytes.data(), bytes.size()).count, bytes.size());
        std::vector<GmsLine> lines;
        // The number of reply lines is not known beforehand, so all 100 turns are taken even after
        // something has arrived. With the pause of 1 ms, each command takes at least a tenth of a
        // second.
        for (int turn = 0; turn < 100; ++turn) {
            service.Serve(true);
            uint8_t space[65536];
            const platform::SocketTransfer got = platform::ReceiveOnSocket(client, space, sizeof space);
            // A turn without data is normal on a non-blocking socket and just leads to the next
            // one.
            if (got.status == platform::SocketStatus::Done && got.count > 0) {
                reader.Add(std::span<const uint8_t>(space, got.count));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (std::optional<std::u16string> line = reader.Next()) {
            const std::vector<uint8_t> wire = EncodeGmsLine(*line);
            std::optional<GmsLine> parsed =
                ParseGmsLine(std::span<const uint8_t>(wire.data(), wire.size() - 2));
            EXPECT_TRUE(parsed.has_value());
            if (parsed) {
                lines.push_back(std::move(*parsed));
            }
        }
        return lines;
    }

    testkit::DemoMessenger service{[](const std::string&) {}};
    platform::SocketHandle client = platform::NoSocket;
    testkit::MessengerLineReader reader;
};

TEST_F(DemoMessengerService, ServesTheMailboxBodiesAndAddressBook) {
    std::vector<GmsLine> list = Ask(u"/s \r\n");
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].command, GmsIncoming::MessageList);
    MessageStore store;
    // The first list tells of new cards: the notice is acknowledged and the cards asked for.
    const std::vector<MessengerCommand> commands = store.ParseMessageList(list[0].payload);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first, GmsDeleteMessage);
    EXPECT_EQ(commands[1], (MessengerCommand{GmsRequestAddresses, u""}));
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_EQ(store.CountUnread(), 2u);
    EXPECT_FALSE(store.At(0).dateText.empty());

    size_t unread = 0;
    // Stops at the first message with read state 0. Two unread messages were counted above, so
    // there is one to find.
    while (store.At(unread).readState != 0) {
        ++unread;
    }
    // Makes a one-character number, so it works for ids 0 to 9 only: id 3 gives the text 3.
    const std::u16string id(1, static_cast<char16_t>(u'0' + store.At(unread).id));
    const std::vector<GmsLine> body = Ask(u"/r " + id + u"\r\n");
    ASSERT_EQ(body.size(), 1u);
    bool reload = false;
    EXPECT_TRUE(store.AttachMessageBody(body[0].payload, reload).has_value());
    EXPECT_FALSE(store.At(unread).body.empty());

    // Marks the message as read at the service, which is why the second list counts one unread
    // message instead of two.
    Ask(u"/j " + id + u" 1\r\n");
    // Sends back the argument of the delete command that the store produced. Without this the next
    // list would carry the notice again and give commands a second time.
    Ask(u"/o " + commands[0].second + u"\r\n");
    // Emptied first, so the unread count below comes from the second list alone.
    store.Clear();
    EXPECT_TRUE(store.ParseMessageList(Ask(u"/s \r\n")[0].payload).empty()) << "the notice was acknowledged";
    EXPECT_EQ(store.CountUnread(), 1u);

    const std::vector<GmsLine> addresses = Ask(u"/b \r\n");
    ASSERT_EQ(addresses.size(), 1u);
    AddressStore book;
    book.ParseAddressList(addresses[0].payload);
    ASSERT_EQ(book.Count(), 4u);
    EXPECT_TRUE(book.At(0).systemEntry);
    // The player's own card, to write to oneself.
    bool own = false;
    for (size_t i = 0; i < book.Count(); ++i) {
        own = own || book.At(i).address == u"1001@messenger.demo";
    }
    EXPECT_TRUE(own);
}

TEST_F(DemoMessengerService, PagesLinksAndAGmWhoAnswers) {
    // The start page must offer both a link within the messenger and one to the web; an unknown
    // page name gets its own failure command rather than an empty page.
    const std::vector<GmsLine> start = Ask(u"/g http://127.0.0.1/default.htm\r\n");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].command, GmsIncoming::Page);
    EXPECT_NE(start[0].payload.find(u"INT HREF=\"gmchat.htm\""), std::u16string::npos);
    EXPECT_NE(start[0].payload.find(u"HREF=\"https://"), std::u16string::npos);
    EXPECT_EQ(Ask(u"/g nowhere.htm\r\n")[0].command, GmsIncoming::PageFailed);

    const std::vector<GmsLine> request = Ask(u"/g gmchat.htm\r\n");
    // Two lines come back for this page, and the second invites the player to a chat.
    ASSERT_EQ(request.size(), 2u);
    ASSERT_EQ(request[1].command, GmsIncoming::GmChatRequest);
    const GmChatRequest chat = ParseGmChatRequest(request[1].payload);
    // The session number and the partner's name together name the chat in both /i and /m. The
    // number is again a single digit.
    const std::u16string session =
        std::u16string(1, static_cast<char16_t>(u'0' + chat.sessionId)) + u" " + chat.partnerName;
    EXPECT_EQ(Ask(u"/i " + session + u"\r\n")[0].command, GmsIncoming::GmChatText);
    const std::vector<GmsLine> answer = Ask(u"/m " + session + u" where is the bank?\r\n");
    ASSERT_EQ(answer.size(), 1u);
    // The answer quotes the question, which shows that the text reached the service whole and
    // without the session words.
    EXPECT_NE(answer[0].payload.find(u"where is the bank?"), std::u16string::npos);
}

// The mail is one command holding headers, a blank line and the text. The service confirms it and
// then tells the client to fetch its list again, which now holds the answer.
TEST_F(DemoMessengerService, AMailToTheGmComesBackAsAnAnswer) {
    const std::vector<GmsLine> sent =
        Ask(u"/x\r\nTo: <7@messenger.demo> \"Seer Ann\" (dummy)\r\n"
            u"From: <1001@messenger.demo> \"Demo\"\r\nSubject: Lost\r\n\r\nHelp me");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, GmsIncoming::SystemText);
    EXPECT_EQ(sent[1].command, GmsIncoming::FetchList);
    MessageStore store;
    store.ParseMessageList(Ask(u"/s \r\n")[0].payload);
    // A fresh service starts with 3 messages, as the mailbox test shows, and the GM's answer makes
    // 4.
    EXPECT_EQ(store.Count(), 4u);
}

} // namespace
