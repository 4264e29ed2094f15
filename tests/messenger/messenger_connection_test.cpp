/*
 * Tests the messenger's non-blocking connection through Poll, the one call that connects, sends,
 * receives and notices a closed peer. Most tests use Paired, which attaches one end of a local
 * socket pair and leaves the other to the test. The reconnect tests use a real listening socket
 * and move the fake time instead. The hooks read the fixture's fields, so a test steers the
 * connection by changing now or gameConnectionOpen between turns, and finds received lines in
 * lines.
 */
#include "core/hook_tables.h"
#include "messenger/messenger_connection.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_state.h"
#include "platform/sockets.h"
#include "testkit/allocation_counter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Loopback = 0x7F000001;

class MessengerConnection : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        // Any connect needs an account id; with -1 none is started, as a later test shows.
        Messenger().MessengerId = 7;
    }
    void TearDown() override {
        platform::CloseSocket(peer);
        platform::CloseSocket(listening);
        ResetProcessState();
    }

    // The hooks hold a pointer to the fixture and read its fields at each call, so changes made
    // after the connection was built still count. A line that does not parse is recorded as a
    // marker instead of vanishing, so a test comparing lines would notice it.
    MessengerConnectionHooks Hooks() {
        MessengerConnectionHooks hooks;
        hooks.mayConnect = [this] { return gameConnectionOpen; };
        hooks.tearingDown = [] { return false; };
        hooks.nowSeconds = [this] { return now; };
        hooks.onLine = [this](std::span<const uint8_t> bytes) {
            std::optional<GmsLine> line = ParseGmsLine(bytes);
            lines.push_back(line ? line->whole : u"<dropped>");
        };
        return hooks;
    }

    // A connection attached to one end of a local pair; the test plays the service on the other.
    CGMSSock& Paired() {
        platform::SocketHandle ours = platform::NoSocket;
        EXPECT_TRUE(platform::OpenSocketPair(ours, peer));
        // A dropped pair must stay dropped: no connect elsewhere may hide it.
        gameConnectionOpen = false;
        sock.emplace(MessengerEndpoint{}, Hooks());
        // The connection takes over this end; the fixture keeps no handle to it and closes only
        // the peer's.
        sock->Attach(ours);
        return *sock;
    }

    void PeerSends(std::span<const uint8_t> bytes) {
        platform::SocketTransfer sent = platform::SendOnSocket(peer, bytes.data(), bytes.size());
        ASSERT_EQ(sent.status, platform::SocketStatus::Done);
        ASSERT_EQ(sent.count, bytes.size());
    }

    std::vector<uint8_t> PeerReceivesAll() {
        std::vector<uint8_t> bytes;
        uint8_t chunk[4096];
        // Without this the last receive would wait for more data and the loop would not end.
        platform::SetSocketBlocking(peer, false);
        for (;;) {
            platform::SocketTransfer got = platform::ReceiveOnSocket(peer, chunk, sizeof chunk);
            // Nothing to read, a closed connection and an error all end the loop the same way, and
            // the bytes gathered so far are returned.
            if (got.status != platform::SocketStatus::Done || got.count == 0) {
                return bytes;
            }
            bytes.insert(bytes.end(), chunk, chunk + got.count);
        }
    }

    platform::SocketHandle peer = platform::NoSocket;
    platform::SocketHandle listening = platform::NoSocket;
    std::optional<CGMSSock> sock;
    bool gameConnectionOpen = true;
    int64_t now = 1000;
    std::vector<std::u16string> lines;
};

TEST_F(MessengerConnection, LinesSplitOverReceivesArriveOnceInOrder) {
    CGMSSock& connection = Paired();
    std::vector<uint8_t> bytes = EncodeGmsLine(u"/k one");
    std::vector<uint8_t> second = EncodeGmsLine(u"/p");
    bytes.insert(bytes.end(), second.begin(), second.end());
    // Two more NULs, which are two empty lines. They must not show up among the received lines.
    bytes.insert(bytes.end(), 4, 0);
    // An odd split: the first piece ends inside a unit.
    PeerSends(std::span(bytes).first(5));
    connection.Poll();
    EXPECT_TRUE(lines.empty());
    PeerSends(std::span(bytes).subspan(5));
    connection.Poll();
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"/k one", u"/p"}));
    EXPECT_NE(connection.Handle(), platform::NoSocket);
}

TEST_F(MessengerConnection, QueuedLinesGoOutWithTheirNulWhenWritable) {
    CGMSSock& connection = Paired();
    std::u16string list;
    ASSERT_TRUE(FormatGmsCommand(list, GmsRequestList, u""));
    EXPECT_TRUE(connection.QueueLine(list));
    // QueueLine only stores the bytes; it is this turn that writes them to the socket.
    connection.Poll();
    EXPECT_EQ(PeerReceivesAll(), EncodeGmsLine(u"/s \r\n"));
    EXPECT_EQ(connection.QueuedBytes(), 0u);
}

TEST_F(MessengerConnection, ALineThatDoesNotFitTheSendSpaceIsRefusedWhole) {
    CGMSSock& connection = Paired();
    // 32,767 units and the NUL take exactly half the send buffer.
    std::u16string half(CGMSSock::SendCapacity / 4 - 1, u'a');
    EXPECT_TRUE(connection.QueueLine(half));
    EXPECT_TRUE(connection.QueueLine(half));
    EXPECT_EQ(connection.QueuedBytes(), CGMSSock::SendCapacity);
    // Even an empty line needs 2 bytes for its NUL, and the two halves of 65,536 bytes have filled
    // all 131,072.
    EXPECT_FALSE(connection.QueueLine(u""));
    EXPECT_EQ(connection.QueuedBytes(), CGMSSock::SendCapacity);
}

// Every logout makes a new connection; one that sends nothing costs no send space.
TEST_F(MessengerConnection, AConnectionAllocatesItsSendSpaceWithItsFirstLine) {
    if (!testkit::CanCountAllocations()) {
        GTEST_SKIP() << "allocations are counted only under a sanitizer runtime";
    }
    size_t madeAndDropped = 0;
    {
        // The counter lives only in this block, so the allocations of the pair made below are not
        // counted.
        testkit::AllocationCounter counter;
        CGMSSock unused({Loopback, 1}, {});
        madeAndDropped = counter.Count();
    }
    EXPECT_EQ(madeAndDropped, 0u);
    CGMSSock& connection = Paired();
    EXPECT_TRUE(connection.QueueLine(u"/s"));
    // The first line takes 3 units with its NUL, or 6 bytes. This one takes half the capacity less
    // 3 units, or the capacity less 6 bytes, so the two fill the space exactly and the first line
    // did not shrink it.
    EXPECT_TRUE(connection.QueueLine(std::u16string(CGMSSock::SendCapacity / 2 - 4, u'a')));
    EXPECT_EQ(connection.QueuedBytes(), CGMSSock::SendCapacity);
}

TEST_F(MessengerConnection, WouldBlockOnSendKeepsTheConnectionAndTheBytes) {
    CGMSSock& connection = Paired();
    // A small kernel buffer makes the socket stop accepting data early.
    platform::SetSocketSendBufferSize(connection.Handle(), 4096);
    std::vector<uint8_t> expected;
    // The peer reads nothing, so the kernel buffers fill, sends would block and our own queue
    // fills up behind them.
    for (int round = 0; round < 1000; ++round) {
        // Each line takes 16,002 bytes, so the queue holds 8 of them and refuses a ninth. The
        // letter changes with the round, so lost or swapped lines would show in the comparison.
        std::u16string line(8000, static_cast<char16_t>(u'a' + round % 26));
        // A refused line is not added to the expected bytes, because none of it may be sent.
        if (!connection.QueueLine(line)) {
            break;
        }
        std::vector<uint8_t> bytes = EncodeGmsLine(line);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        for (int turn = 0; turn < 4; ++turn) {
            connection.Poll();
        }
        ASSERT_NE(connection.Handle(), platform::NoSocket) << "round " << round;
    }
    // Proves that the test did reach a blocked send; otherwise the rest would say nothing.
    EXPECT_GT(connection.QueuedBytes(), 0u);
    std::vector<uint8_t> received;
    // Each turn sends a little and then empties the peer, which makes room for the next send. The
    // limit on turns lets a stalled connection fail the comparison instead of hanging the test.
    for (int turn = 0; turn < 10000 && received.size() < expected.size(); ++turn) {
        connection.Poll();
        std::vector<uint8_t> bytes = PeerReceivesAll();
        received.insert(received.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(received, expected);
}

TEST_F(MessengerConnection, PeerCloseDropsAndReconnectsOnceAMinute) {
    uint16_t port = 0;
    listening = platform::OpenListeningSocket(Loopback, 0, port);
    ASSERT_NE(listening, platform::NoSocket);
    sock.emplace(MessengerEndpoint{Loopback, port}, Hooks());

    // Without a socket the first turn starts a connect at once.
    sock->Poll();
    ASSERT_NE(sock->Handle(), platform::NoSocket);
    EXPECT_EQ(Messenger().LastReconnectTime, now);
    peer = platform::AcceptConnection(listening, 2000);
    ASSERT_NE(peer, platform::NoSocket);
    // The connect finishes in a later turn than the one that began it, so a few turns are allowed
    // for it.
    for (int turn = 0; turn < 100 && sock->IsConnecting(); ++turn) {
        sock->Poll();
    }
    EXPECT_FALSE(sock->IsConnecting());
    // Set by hand, so the change to not available below can only come from the drop.
    Messenger().MessengerListState = MessengerListReceived;

    platform::CloseSocket(peer);
    // TearDown closes this handle too, and it must not close the same one twice.
    peer = platform::NoSocket;
    now += 5;
    // At 1005 the closed peer is noticed. No new connect starts in the same turn, because the last
    // one began at 1000.
    sock->Poll();
    EXPECT_EQ(sock->Handle(), platform::NoSocket);
    EXPECT_EQ(Messenger().MessengerListState, MessengerNotAvailable);

    // The wait counts from the last attempt, not from the drop, and must be exceeded: at exactly
    // the interval nothing happens, and one second later the connect starts.
    now = 1000 + CGMSSock::ReconnectIntervalSeconds;
    sock->Poll();
    EXPECT_EQ(sock->Handle(), platform::NoSocket);
    now += 1;
    sock->Poll();
    EXPECT_NE(sock->Handle(), platform::NoSocket);
    EXPECT_EQ(Messenger().LastReconnectTime, now);
    peer = platform::AcceptConnection(listening, 2000);
    EXPECT_NE(peer, platform::NoSocket);
}

TEST_F(MessengerConnection, NoSocketWithoutAccountIdOrGameConnection) {
    uint16_t port = 0;
    listening = platform::OpenListeningSocket(Loopback, 0, port);
    sock.emplace(MessengerEndpoint{Loopback, port}, Hooks());

    Messenger().MessengerId = -1;
    // Time moves on by 100 seconds a turn, so the missing account id is what holds the connect
    // back, not the wait between attempts.
    for (int turn = 0; turn < 3; ++turn, now += 100) {
        sock->Poll();
    }
    EXPECT_EQ(sock->Handle(), platform::NoSocket);
    EXPECT_FALSE(Messenger().LastReconnectTime);

    Messenger().MessengerId = 7;
    gameConnectionOpen = false;
    sock->Poll();
    EXPECT_EQ(sock->Handle(), platform::NoSocket);
    // A turn that may not connect leaves the attempt time unset, so it does not delay the first
    // real attempt.
    EXPECT_FALSE(Messenger().LastReconnectTime);
}

TEST_F(MessengerConnection, ARefusedConnectFailsWithoutBlockingAndWaitsForTheNextMinute) {
    uint16_t port = 0;
    // A port that was listening a moment ago and is now closed refuses connections.
    platform::SocketHandle gone = platform::OpenListeningSocket(Loopback, 0, port);
    platform::CloseSocket(gone);
    sock.emplace(MessengerEndpoint{Loopback, port}, Hooks());
    // There is no socket before the first turn, so turn 0 is let through by its own condition.
    // After that the loop runs until the refused socket is dropped. The time stands still, so no
    // second attempt can start and hide the failure.
    for (int turn = 0; turn < 200 && (turn == 0 || sock->Handle() != platform::NoSocket); ++turn) {
        sock->Poll();
    }
    EXPECT_EQ(sock->Handle(), platform::NoSocket);
    EXPECT_EQ(Messenger().LastReconnectTime, now);
}

} // namespace
