/*
 * Runs the ping service over real UDP sockets on loopback: round-trip arithmetic first, then the
 * table, reply matching, callbacks, port retries and stopping. The service sends and receives on a
 * worker thread while a test waits in DeliverUntil, whose calls to DeliverPingResults bring the
 * results to the test thread. Callbacks therefore append to CallbackCalls there without a lock.
 * One service is shared process-wide, so the fixture stops it after every test.
 */
#include "net/ping_service.h"
#include "platform/clock.h"
#include "platform/sockets.h"
#include "testkit/udp_echo_peer.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

// Still in the loopback range, so pings to it stay on this machine, yet different from
// LoopbackAddress, so replies can be told apart by the address they come from.
constexpr uint32_t OtherLoopbackAddress = 0x7F000002u;

struct CallbackCall {
    int argument;
    std::thread::id thread;
};
// Global because the callbacks are free functions that receive only an int. The fixture clears it
// before and after each test.
std::vector<CallbackCall> CallbackCalls;

void RecordCallback(int argument) {
    CallbackCalls.push_back({argument, std::this_thread::get_id()});
}

// Records before stopping, so the call is counted although the service is gone when this returns.
void StopFromCallback(int argument) {
    RecordCallback(argument);
    PingService::Stop();
}

// Delivers results as the main loop does until the condition holds; false after five
// seconds.
bool DeliverUntil(const std::function<bool()>& done) {
    const uint32_t start = platform::MonotonicTickMs();
    while (!done()) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        if (platform::MonotonicTickMs() - start > 5000) {
            return false;
        }
        DeliverPingResults();
        platform::SleepMs(1);
    }
    return true;
}

// Needs a running service, since GetPingService() is null after Stop. A missing entry reads as a
// default one with nothing received, so a wait on it simply goes on.
PingEntry Entry(int n) {
    return GetPingService()->GetEntry(n).value_or(PingEntry{});
}

// A service on ports of its own that pings every 20 ms.
PingSettings FastSettings(uint16_t serverPort) {
    PingSettings settings;
    settings.serverPort = serverPort;
    settings.localPort = 0;
    settings.sendIntervalMs = 20;
    settings.resultIntervalMs = 10;
    settings.quietIntervalMs = 50;
    return settings;
}

class Ping : public testing::Test {
  protected:
    void SetUp() override { CallbackCalls.clear(); }
    // Runs even when an ASSERT ended the test early, so a service left running is stopped too.
    // Some tests have already stopped it, so Stop has to accept that none is running.
    void TearDown() override {
        PingService::Stop();
        CallbackCalls.clear();
    }
};

// The rows feed one entry in turn, so each expectation builds on the rows above, and reordering
// them changes the results.
TEST(PingRoundTrips, MinimumMaximumAndRunningAverage) {
    struct Step {
        uint32_t roundTrip;
        uint32_t minimum, maximum, average;
    };
    const Step steps[] = {
        {40, 40, 40, 40},      // a fresh entry: the minimum starts at 1000
        {20, 20, 40, 30},      // (20 + 1 x 40) / 2
        {35, 20, 40, 31},      // (35 + 2 x 30) / 3, rounded down
        {1500, 20, 1500, 398}, // (1500 + 3 x 31) / 4
    };
    PingEntry entry;
    for (const Step& step : steps) {
        AddRoundTrip(entry, step.roundTrip);
        EXPECT_EQ(entry.minimum, step.minimum) << step.roundTrip;
        EXPECT_EQ(entry.maximum, step.maximum) << step.roundTrip;
        EXPECT_EQ(entry.average, step.average) << step.roundTrip;
    }
    EXPECT_EQ(entry.received, 4u);

    // (4000000000 + 3 x 3000000000) / 4 is 3250000000. The sum, 13000000000, does not fit in 32
    // bits though the result does, so it has to be formed in a wider type.
    PingEntry slow;
    slow.received = 3;
    slow.average = 3000000000u;
    AddRoundTrip(slow, 4000000000u);
    EXPECT_EQ(slow.average, 3250000000u) << "the running sum does not overflow";
}

TEST_F(Ping, TheTableHoldsAHundredAndTwentyEightServers) {
    PingSettings quiet;
    quiet.localPort = 0;
    PingService::Start(quiet);
    ASSERT_NE(GetPingService(), nullptr);
    const uint32_t before = platform::MonotonicTickMs();
    // AddServer returns the new count, one more than the index of the entry it made: the first
    // call returns 1 and fills entry 0. A full table gives -1.
    for (int n = 1; n <= PingService::MaxEntries; ++n) {
        EXPECT_EQ(GetPingService()->AddServer(0x0A000000u + static_cast<uint32_t>(n)), n);
    }
    EXPECT_EQ(GetPingService()->AddServer(0x0A0000FFu), -1);
    // The literal pins the capacity itself; the loop above would follow any value of MaxEntries.
    EXPECT_EQ(GetPingService()->Count(), 128);

    const PingEntry first = Entry(0);
    EXPECT_EQ(first.address, 0x0A000001u);
    EXPECT_EQ(first.minimum, 1000u);
    EXPECT_EQ(first.maximum, 0u);
    EXPECT_EQ(first.sent, 0u) << "the first ping waits a send interval";
    // lastSend has to hold the time the server was added. Left at zero, the difference would be
    // the whole tick count and the first ping would be due at once.
    EXPECT_LE(platform::MonotonicTickMs() - first.lastSend, platform::MonotonicTickMs() - before);
    EXPECT_FALSE(GetPingService()->GetEntry(128).has_value());
    EXPECT_FALSE(GetPingService()->GetEntry(-1).has_value());

    PingService::Start(quiet);
    EXPECT_EQ(GetPingService()->Count(), 0) << "a new start replaces the old service";
    EXPECT_FALSE(GetPingService()->GetEntry(0).has_value()) << "GetEntry (count)";
}

TEST_F(Ping, ResultsAndLossAgainstAPeerThatDropsEveryOtherDatagram) {
    testkit::UdpEchoPeer peer({.delayMs = 30, .dropEvery = 2});
    ASSERT_TRUE(peer.IsOpen());
    PingService::Start(FastSettings(peer.Port()));
    GetPingService()->SetCallback(RecordCallback);
    ASSERT_EQ(GetPingService()->AddServer(platform::LoopbackAddress), 1);
    // Nobody answers there.
    ASSERT_EQ(GetPingService()->AddServer(OtherLoopbackAddress), 2);

    ASSERT_TRUE(DeliverUntil([] { return Entry(0).received >= 4; }));
    const PingEntry entry = Entry(0);
    // Every other datagram comes back; a few replies may still be on their way.
    EXPECT_LE(entry.received * 2, entry.sent + 1);
    // With four replies these two bounds allow 7 to 12 pings sent. The slack is needed because the
    // 30 ms delay is longer than the 20 ms send interval, so a reply can be outstanding when the
    // next ping leaves.
    EXPECT_GE(entry.received * 2 + 4, entry.sent);
    EXPECT_GE(entry.minimum, 30u);
    EXPECT_LE(entry.minimum, entry.average);
    EXPECT_LE(entry.average, entry.maximum);
    // The entry was copied before the peer is asked, so the peer has had time to catch up; the 1
    // allows for a last datagram not yet read.
    EXPECT_GE(static_cast<uint32_t>(peer.Received()), entry.sent - 1) << "the peer saw what was sent";

    const PingEntry silent = Entry(1);
    EXPECT_GT(silent.sent, 0u);
    EXPECT_EQ(silent.received, 0u);

    ASSERT_FALSE(CallbackCalls.empty());
    for (const CallbackCall& call : CallbackCalls) {
        EXPECT_EQ(call.argument, 0);
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << "results are told on the main thread";
    }
}

TEST_F(Ping, RepliesCountOnlyFromTheServerTheyNameAndOnlyForAnEntryThatExists) {
    PingSettings settings = FastSettings(9);
    // A minute between pings keeps the service from sending during the test, so the only replies
    // it sees are the ones made below.
    settings.sendIntervalMs = 60000;
    uint16_t probePort = 0;
    // Port 0 lets the system pick a free port, which the test must know to address its replies.
    // The probe is closed before the start because the service has to bind that port itself.
    const platform::SocketHandle probe = platform::OpenDatagramSocket(0, 0, probePort);
    ASSERT_NE(probe, platform::NoSocket);
    settings.localPort = probePort;
    platform::CloseSocket(probe);
    PingService::Start(settings);
    GetPingService()->AddServer(OtherLoopbackAddress);
    GetPingService()->AddServer(platform::LoopbackAddress);

    uint16_t senderPort = 0;
    const platform::SocketHandle sender =
        platform::OpenDatagramSocket(platform::LoopbackAddress, 0, senderPort);
    ASSERT_NE(sender, platform::NoSocket);
    const auto sendReply = [&](uint8_t index) {
        uint8_t reply[PingService::DatagramSize] = {0x2E, 0xE0, index};
        const uint32_t now = platform::MonotonicTickMs();
        // Bytes 3 to 6 carry the current tick, low byte first: 0x12345678 becomes 78 56 34 12. The
        // bytes after them stay zero.
        reply[3] = static_cast<uint8_t>(now);
        reply[4] = static_cast<uint8_t>(now >> 8);
        reply[5] = static_cast<uint8_t>(now >> 16);
        reply[6] = static_cast<uint8_t>(now >> 24);
        platform::SendDatagram(sender, platform::LoopbackAddress, probePort, reply, sizeof reply);
    };
    // Sent again until one counts: the service may not have its socket yet.
    ASSERT_TRUE(DeliverUntil([&] {
        // The valid reply goes last, so once it counts, the three wrong ones of that round were
        // sent before it.
        sendReply(0);   // names 127.0.0.2, comes from 127.0.0.1
        sendReply(2);   // no entry 2
        sendReply(127); // no entry 127
        sendReply(1);   // from the server it names
        platform::SleepMs(5);
        return Entry(1).received >= 1;
    }));
    // Gives datagrams still queued time to be handled, so the zero below is not just an early
    // look. Entry 1 may have counted several rounds, hence the lower bound.
    platform::SleepMs(20);
    EXPECT_EQ(Entry(0).received, 0u);
    EXPECT_GE(Entry(1).received, 1u);
    platform::CloseSocket(sender);
}

TEST_F(Ping, WithoutRepliesTheResultsAreStillToldNowAndThen) {
    PingService::Start(FastSettings(9));
    GetPingService()->AddServer(OtherLoopbackAddress);
    // Longer than two quiet intervals of 50 ms, so a result would be due by now if a callback were
    // set.
    platform::SleepMs(120);
    DeliverPingResults();
    EXPECT_TRUE(CallbackCalls.empty()) << "no callback, nothing to tell";

    GetPingService()->SetCallback(RecordCallback);
    // Two calls show that the telling repeats without any reply arriving.
    ASSERT_TRUE(DeliverUntil([] { return CallbackCalls.size() >= 2; }));
    GetPingService()->ClearCallback();
    const size_t told = CallbackCalls.size();
    platform::SleepMs(120);
    DeliverPingResults();
    EXPECT_EQ(CallbackCalls.size(), told);
}

TEST_F(Ping, ABusyLocalPortIsTriedAgainUntilItIsFree) {
    testkit::UdpEchoPeer peer;
    uint16_t busyPort = 0;
    const platform::SocketHandle squatter = platform::OpenDatagramSocket(0, 0, busyPort);
    ASSERT_NE(squatter, platform::NoSocket);
    PingSettings settings = FastSettings(peer.Port());
    settings.localPort = busyPort;
    PingService::Start(settings);
    GetPingService()->AddServer(platform::LoopbackAddress);
    // Five send intervals pass, so a service that had its socket would have sent by now.
    platform::SleepMs(100);
    EXPECT_EQ(Entry(0).sent, 0u) << "no socket, no pings";
    platform::CloseSocket(squatter);
    ASSERT_TRUE(DeliverUntil([] { return Entry(0).received >= 1; }));
}

TEST_F(Ping, StoppingWhileAReplyIsOnItsWay) {
    testkit::UdpEchoPeer peer({.delayMs = 150, .dropEvery = 0});
    PingService::Start(FastSettings(peer.Port()));
    GetPingService()->SetCallback(RecordCallback);
    GetPingService()->AddServer(platform::LoopbackAddress);
    ASSERT_TRUE(DeliverUntil([&] { return peer.Received() >= 1; }));
    // Checks the setup: the peer holds the ping for 150 ms, so the stop below really comes before
    // the reply.
    EXPECT_EQ(peer.Echoed(), 0);

    PingService::Stop();
    EXPECT_EQ(GetPingService(), nullptr);
    const size_t told = CallbackCalls.size();
    // The service is gone, so this condition must ask the peer and not use Entry. It also has
    // DeliverPingResults run with no service.
    ASSERT_TRUE(DeliverUntil([&] { return peer.Echoed() >= 1; }));
    platform::SleepMs(20);
    DeliverPingResults();
    EXPECT_EQ(CallbackCalls.size(), told) << "a stopped service tells nothing";
    PingService::Stop();
}

TEST_F(Ping, StoppingWakesAWorkerInTheMiddleOfItsRest) {
    PingSettings settings = FastSettings(9);
    settings.pollIntervalMs = 60000;
    PingService::Start(settings);
    // Lets the worker reach its minute-long rest before the stop.
    platform::SleepMs(20);
    const uint32_t start = platform::MonotonicTickMs();
    PingService::Stop();
    EXPECT_LT(platform::MonotonicTickMs() - start, 1000u) << "the stop waited out the rest";
}

TEST_F(Ping, TheCallbackMayStopTheService) {
    testkit::UdpEchoPeer peer;
    PingService::Start(FastSettings(peer.Port()));
    GetPingService()->SetCallback(StopFromCallback);
    GetPingService()->AddServer(platform::LoopbackAddress);
    ASSERT_TRUE(DeliverUntil([] { return GetPingService() == nullptr; }));
    // Exactly one call: delivery has to end once the callback has stopped the service, and must
    // not touch it afterwards.
    EXPECT_EQ(CallbackCalls.size(), 1u);
}

} // namespace
