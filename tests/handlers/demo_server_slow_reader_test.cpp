#include "net/cipher_constants.h"
#include "platform/sockets.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_outbox.h"
#include "testkit/demo_server.h"
#include "tests/handlers/demo_wire_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using demowire::WireClient;

// The queue keeps the bytes in order however little the socket takes at a time, and the cap counts
// what is still owed, not what went out.
TEST(DemoOutbox, HandsOverEveryByteInOrderAcrossPartialSends) {
    platform::SocketHandle server = platform::NoSocket, client = platform::NoSocket;
    ASSERT_TRUE(platform::OpenSocketPair(server, client));
    platform::SetSocketBlocking(server, false);
    platform::SetSocketBlocking(client, false);
    testkit::DemoOutbox outbox;
    std::vector<uint8_t> owed;
    for (size_t i = 0; owed.size() + 4096 <= testkit::DemoOutbox::DefaultCap; ++i) {
        std::vector<uint8_t> chunk(4096);
        for (size_t k = 0; k < chunk.size(); ++k) {
            chunk[k] = static_cast<uint8_t>(i * 7 + k);
        }
        ASSERT_TRUE(outbox.Add(chunk));
        ASSERT_TRUE(outbox.Flush(server));
        owed.insert(owed.end(), chunk.begin(), chunk.end());
    }
    EXPECT_FALSE(outbox.Empty()) << "the socket took only part while nobody read";
    std::vector<uint8_t> arrived;
    for (int turn = 0; turn < 10000 && arrived.size() < owed.size(); ++turn) {
        uint8_t space[16384];
        const platform::SocketTransfer got = platform::ReceiveOnSocket(client, space, sizeof space);
        if (got.status == platform::SocketStatus::Done) {
            arrived.insert(arrived.end(), space, space + got.count);
        }
        ASSERT_TRUE(outbox.Flush(server));
    }
    EXPECT_TRUE(outbox.Empty());
    EXPECT_TRUE(arrived == owed) << arrived.size() << " of " << owed.size() << " bytes, in order";
    platform::CloseSocket(client);
    ASSERT_TRUE(outbox.Add(std::vector<uint8_t>(16)));
    EXPECT_FALSE(outbox.Flush(server)) << "the client has gone";
    platform::CloseSocket(server);
}

TEST(DemoOutbox, RefusesWhatWouldTakeItPastItsCap) {
    testkit::DemoOutbox outbox(10);
    EXPECT_TRUE(outbox.Add(std::vector<uint8_t>(6)));
    EXPECT_FALSE(outbox.Add(std::vector<uint8_t>(5))) << "11 owed";
    EXPECT_EQ(outbox.Owed(), 6u) << "nothing of the refused bytes queued";
    EXPECT_TRUE(outbox.Add(std::vector<uint8_t>(4))) << "exactly the cap";
    EXPECT_FALSE(outbox.Add(std::vector<uint8_t>(1)));
}

class DemoServerSlowReader : public ::testing::Test {
  protected:
    DemoServerSlowReader() {
        options.loginPort = 0;
        options.gamePort = 0;
        options.messengerPort = 0;
        options.constants = TheCipherConstants();
        // Time stands still: no connection here is late for its login.
        options.clock = [] { return std::chrono::steady_clock::time_point{} + std::chrono::hours(1); };
        // The hoarder makes a line for every answer it is owed: only the lines the test looks for are
        // counted, and the last few kept for a failure's message.
        options.log = [this](const std::string& line) {
            for (auto& [text, count] : counts) {
                count += line.find(text) != std::string::npos ? 1 : 0;
            }
            lastLines.push_back(line);
            if (lastLines.size() > 20) {
                lastLines.erase(lastLines.begin());
            }
        };
        server = std::make_unique<testkit::DemoServer>(
            std::vector<testkit::DemoAccount>{{"ann", testkit::HashPassword("secret", 1000), {"Ann"}, {}}},
            options);
    }

    testkit::DemoServer::Options options;
    std::map<std::string, size_t> counts{
        {"received 0x91", 0}, {"does not read: dropping it", 0}, {"cannot send", 0}};
    std::vector<std::string> lastLines;
    std::unique_ptr<testkit::DemoServer> server;
};

// A player who asks again and again to enter the world and never reads the answers owes more and
// more; another client's ping is answered within a turn all the while, and the hoarder is given up
// once it owes more than its queue holds, never waited for.
TEST_F(DemoServerSlowReader, OthersAreAnsweredAtOnceAndTheClientThatStopsReadingIsDroppedAtItsCap) {
    ASSERT_TRUE(server->Open());
    WireClient login(server->LoginPort(), false);
    const std::optional<uint32_t> key = demowire::LogInAndPickShard(*server, login, "ann", "secret");
    ASSERT_TRUE(key.has_value()) << ::testing::PrintToString(lastLines);
    WireClient hoarder(server->GamePort(), true);
    ASSERT_TRUE(hoarder.Send(demowire::GameLogin(*key, "ann", "secret")));
    ASSERT_TRUE(demowire::ServeUntil(*server, [&] { return counts["received 0x91"] == 1; }));
    WireClient pinger(server->LoginPort(), false);

    // However large the system's socket buffers, a bounded number of entries overflows them and the cap.
    constexpr int MostEntries = 20000;
    int entries = 0;
    uint8_t ping = 0;
    while (entries < MostEntries && counts["does not read: dropping it"] == 0) {
        for (int i = 0; i < 8; ++i, ++entries) {
            hoarder.Send(demowire::PlayCharacter("Ann", 0));
        }
        server->ServeOnce(0);
        if (entries % 512 == 0) {
            ++ping;
            const size_t before = pinger.Received().size();
            ASSERT_TRUE(pinger.Send({0x73, ping}));
            server->ServeOnce(0);
            server->ServeOnce(0);
            ASSERT_TRUE(pinger.Read());
            ASSERT_EQ(pinger.Received().size(), before + 2) << "the ping is answered at once";
            EXPECT_EQ(pinger.Received().back(), ping);
        }
    }
    EXPECT_EQ(counts["does not read: dropping it"], 1u) << entries << " entries";
    EXPECT_GT(ping, 0) << "pings were answered while the hoarder owed more and more";
    EXPECT_EQ(counts["cannot send"], 0u) << "nothing waited for the hoarder until its sends failed";
    server->ServeOnce(0);
    EXPECT_EQ(server->ConnectionCount(), 2u) << "the login and the pinger stay";
}

} // namespace
