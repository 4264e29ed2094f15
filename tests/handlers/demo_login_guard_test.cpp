/*
 * Checks the guard in front of the demo server's logins with made-up times, then puts a burst of
 * real connections to the server itself. The guard's calls that depend on time are handed it, so a
 * test moves on by adding to `start` or `now` and never sleeps for a pause. Steps within a test
 * build on one another, because the guard carries its keys and failure counts from call to call.
 */
#include "testkit/demo_login_guard.h"
#include "testkit/demo_server.h"

#include "platform/sockets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using testkit::DemoLoginGuard;
using namespace std::chrono_literals;

TEST(DemoLoginGuard, RelayKeysServeTheirAccountOnceAndExpire) {
    DemoLoginGuard guard;
    const auto start = DemoLoginGuard::Clock::now();
    guard.AddRelay(1, "ann", start);
    guard.AddRelay(2, "bob", start);
    // A try under the wrong name must not use the key up: the next line still redeems key 1 for
    // its owner.
    EXPECT_FALSE(guard.TakeRelay(1, "bob", start)) << "another account's key";
    EXPECT_TRUE(guard.TakeRelay(1, "ann", start));
    EXPECT_FALSE(guard.TakeRelay(1, "ann", start)) << "used up";
    // The lifetime excludes its end: at exactly start + RelayLifetime the key no longer serves,
    // and it is gone after the failed try, which brings the count to 0.
    EXPECT_FALSE(guard.TakeRelay(2, "bob", start + DemoLoginGuard::RelayLifetime)) << "expired";
    EXPECT_EQ(guard.RelayCount(), 0u);
}

TEST(DemoLoginGuard, KeysAskedForAndNeverUsedDoNotPileUp) {
    DemoLoginGuard guard;
    const auto start = DemoLoginGuard::Clock::now();
    // The keys are added a millisecond apart so that their ages have a clear order and key 0 is
    // the first to be dropped.
    for (uint32_t key = 0; key < 3 * DemoLoginGuard::MaxRelayKeys; ++key) {
        guard.AddRelay(key, "ann", start + std::chrono::milliseconds(key));
    }
    EXPECT_EQ(guard.RelayCount(), DemoLoginGuard::MaxRelayKeys);
    EXPECT_FALSE(guard.TakeRelay(0, "ann", start + 3s)) << "the oldest went first";
    EXPECT_TRUE(guard.TakeRelay(3 * DemoLoginGuard::MaxRelayKeys - 1, "ann", start + 3s));
    guard.AddRelay(7, "ann", start + DemoLoginGuard::RelayLifetime + 4s);
    EXPECT_EQ(guard.RelayCount(), 1u) << "the expired ones went with the next key";
}

TEST(DemoLoginGuard, RepeatedWrongPasswordsWaitLongerEachTimeAndOnlyForTheirAddressAndAccount) {
    constexpr uint32_t Guesser = 0x7F000001, Other = 0x7F000002;
    DemoLoginGuard guard;
    auto now = DemoLoginGuard::Clock::now();
    for (int i = 0; i < DemoLoginGuard::FreeWrongPasswords; ++i) {
        ASSERT_TRUE(guard.MayTryPassword(Guesser, "demo", now));
        guard.PasswordFailed(Guesser, "demo", now);
    }
    EXPECT_TRUE(guard.MayTryPassword(Guesser, "demo", now));
    // One failure more than FreeWrongPasswords is the first to start a pause.
    guard.PasswordFailed(Guesser, "demo", now);
    EXPECT_FALSE(guard.MayTryPassword(Guesser, "demo", now));
    EXPECT_TRUE(guard.MayTryPassword(Other, "demo", now)) << "another address is not held up";
    EXPECT_TRUE(guard.MayTryPassword(Guesser, "other", now)) << "nor another account";
    now += DemoLoginGuard::FirstPause;
    EXPECT_TRUE(guard.MayTryPassword(Guesser, "demo", now));
    guard.PasswordFailed(Guesser, "demo", now);
    // The second pause runs from the latest failure and is longer than the first, but over after
    // twice FirstPause.
    EXPECT_FALSE(guard.MayTryPassword(Guesser, "demo", now + DemoLoginGuard::FirstPause));
    EXPECT_TRUE(guard.MayTryPassword(Guesser, "demo", now + 2 * DemoLoginGuard::FirstPause));
    // Doubling 40 more times would make the pause 2^41 times FirstPause, so the growth has to stop
    // at MaxPause.
    for (int i = 0; i < 40; ++i) {
        guard.PasswordFailed(Guesser, "demo", now);
    }
    EXPECT_FALSE(guard.MayTryPassword(Guesser, "demo", now + DemoLoginGuard::MaxPause - 1ms));
    EXPECT_TRUE(guard.MayTryPassword(Guesser, "demo", now + DemoLoginGuard::MaxPause));
    // `now` has not moved and the longest pause is still running, so only forgetting the failures
    // lets the next try through.
    guard.PasswordMatched(Guesser, "demo");
    EXPECT_TRUE(guard.MayTryPassword(Guesser, "demo", now));
}

// Guesses under ever new names are forgotten first, not the guesser whose pause still runs.
TEST(DemoLoginGuard, GuessesUnderEverNewNamesDoNotGrowTheTable) {
    constexpr uint32_t Guesser = 0x7F000001;
    DemoLoginGuard guard;
    const auto start = DemoLoginGuard::Clock::now();
    for (int i = 0; i <= DemoLoginGuard::FreeWrongPasswords; ++i) {
        guard.PasswordFailed(Guesser, "demo", start);
    }
    // All failures carry the same time, so age cannot tell "demo" from the new names; only its
    // running pause can.
    for (size_t i = 0; i < 3 * DemoLoginGuard::MaxTrackedGuessers; ++i) {
        guard.PasswordFailed(Guesser, "name" + std::to_string(i), start);
    }
    EXPECT_EQ(guard.TrackedGuessers(), DemoLoginGuard::MaxTrackedGuessers);
    EXPECT_FALSE(guard.MayTryPassword(Guesser, "demo", start));
}

// A burst of connections waits in the listening queue until the server takes them.
TEST(DemoServerLoad, ABurstOfConnectionsIsQueuedAndTakenWhole) {
    testkit::DemoServer::Options options;
    options.loginPort = 0;
    options.gamePort = 0;
    std::vector<std::string> log;
    options.log = [&log](const std::string& line) { log.push_back(line); };
    testkit::DemoServer server({}, options);
    ASSERT_TRUE(server.Open());
    constexpr int Burst = 200;
    std::vector<platform::SocketHandle> clients;
    int connected = 0;
    // The system completes these connections by itself, as the server has not had a turn yet.
    for (int i = 0; i < Burst; ++i) {
        const platform::SocketHandle handle = platform::OpenTcpSocket();
        ASSERT_NE(handle, platform::NoSocket);
        clients.push_back(handle);
        connected +=
            platform::ConnectSocket(handle, platform::LoopbackAddress, server.LoginPort(), 200) ? 1 : 0;
    }
    EXPECT_EQ(connected, Burst) << "the queue holds the whole burst before the server looks";
    std::atomic<bool> stop{false};
    // Run holds this thread until `stop` is set, so a second thread has to set it; the server has
    // 300 ms to take all 200.
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(300ms);
        stop = true;
    });
    server.Run(stop);
    stopper.join();
    size_t taken = 0;
    for (const std::string& line : log) {
        taken += line.find("] connected") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(taken, static_cast<size_t>(Burst));
    for (const platform::SocketHandle handle : clients) {
        platform::CloseSocket(handle);
    }
}

} // namespace
