/*
 * Checks who may hold a connection to the demo server and for how long, first on the bare counting
 * class and then on a running server with real sockets. The server has no thread of its own here:
 * it moves only when a test gives it turns, directly or through the wire client's helpers, and its
 * time moves only when a test adds to `now`. So what a client sends or closes takes effect only
 * after some turns, and the tests wait for a count or an answer before the next step relies on it.
 */
#include "net/cipher_constants.h"
#include "platform/process.h"
#include "platform/sockets.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_connection_limits.h"
#include "testkit/demo_server.h"
#include "tests/handlers/demo_wire_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using demowire::WireClient;
using testkit::DemoConnectionLimits;
using namespace std::chrono_literals;

// None of these is a loopback address, so the cap for one address applies to them.
constexpr uint32_t Ann = 0x0A000001, Bob = 0x0A000002, Cid = 0x0A000003;

TEST(DemoConnectionLimits, HoldAtMostSoManyFromOneAddressAndInAll) {
    // The arguments are the descriptor limit, the cap in all and the cap for one address.
    DemoConnectionLimits limits(1000, 3, 2);
    struct Step {
        uint32_t address;
        bool admitted;
        const char* why;
    };
    // The steps run in order on the same limits. After the fourth, Ann holds two places and Bob
    // one, so Cid is refused although his own address holds none.
    const Step steps[] = {{Ann, true, "the first"},
                          {Ann, true, "the second from her address"},
                          {Ann, false, "her address holds two"},
                          {Bob, true, "the third in all"},
                          {Cid, false, "three in all"}};
    for (const Step& step : steps) {
        EXPECT_EQ(limits.Admit(step.address), step.admitted) << step.why;
    }
    // The two refused tries must not have been counted, or this would be 5.
    EXPECT_EQ(limits.Open(), 3u);
    limits.Release(Ann);
    EXPECT_TRUE(limits.Admit(Cid)) << "a place came free";
    limits.Release(0x7F000009);
    EXPECT_EQ(limits.Open(), 3u) << "an address that holds nothing frees nothing";
}

TEST(DemoConnectionLimits, LoopbackAddressesShareOnlyTheCapInAll) {
    // The cap for one address is 1, yet the second connection from the same loopback address is
    // admitted; only the cap of 3 in all stops the fourth.
    DemoConnectionLimits limits(1000, 3, 1);
    EXPECT_TRUE(limits.Admit(0x7F000001));
    EXPECT_TRUE(limits.Admit(0x7F000001)) << "players on this machine are not one remote address";
    EXPECT_TRUE(limits.Admit(0x7F000002));
    EXPECT_TRUE(limits.Full());
    EXPECT_FALSE(limits.Admit(0x7F000001)) << "the cap in all still holds";
}

TEST(DemoConnectionLimits, FollowTheDescriptorLimitAndKeepSomeDescriptorsForTheServer) {
    struct Case {
        size_t descriptors;
        size_t most;
        size_t perAddress;
    };
    // With both caps given as 0, they follow from the descriptor limit. A large limit gives the
    // fixed maximums, and 256 gives what is left after the reserve. At 100 the server gets half,
    // 50, and one address half of that, 25. With a single descriptor halving would give 0, so both
    // caps stay at 1 and the server can still take somebody.
    const Case cases[] = {
        {20000, DemoConnectionLimits::MostConnections, DemoConnectionLimits::MostPerAddress},
        {1024, DemoConnectionLimits::MostConnections, DemoConnectionLimits::MostPerAddress},
        {256, 256 - DemoConnectionLimits::ReservedDescriptors,
         (256 - DemoConnectionLimits::ReservedDescriptors) / 2},
        {100, 50, 25},
        {1, 1, 1}};
    for (const Case& c : cases) {
        const DemoConnectionLimits limits(c.descriptors, 0, 0);
        EXPECT_EQ(limits.Most(), c.most) << c.descriptors << " descriptors";
        EXPECT_EQ(limits.MostPerAddressAllowed(), c.perAddress) << c.descriptors << " descriptors";
    }
}

TEST(DemoConnectionLimits, OutOfDescriptorsTheListenersRestUntilAConnectionClosesOrAWhilePassed) {
    DemoConnectionLimits limits(1000, 0, 0);
    const auto start = DemoConnectionLimits::Clock::time_point{} + 1h;
    EXPECT_TRUE(limits.Accepting(start));
    limits.RanOutOfDescriptors(start);
    EXPECT_FALSE(limits.Accepting(start));
    EXPECT_FALSE(limits.Accepting(start + DemoConnectionLimits::RetryAfter - 1ms));
    EXPECT_TRUE(limits.Accepting(start + DemoConnectionLimits::RetryAfter));
    ASSERT_TRUE(limits.Admit(Ann));
    // A second shortage at the same moment, to show the other way out: Release ends the rest at
    // once, without the clock reaching RetryAfter.
    limits.RanOutOfDescriptors(start);
    limits.Release(Ann);
    EXPECT_TRUE(limits.Accepting(start)) << "a descriptor came free";
}

// The demo server on free ports with a clock the test moves.
class DemoServerConnections : public ::testing::Test {
  protected:
    // A test calls this itself instead of leaving it to SetUp, so that it can change `options`
    // first; the server is built from them here. Port 0 lets the system choose a free port, which
    // the tests then ask the server for.
    void Start() {
        options.loginPort = 0;
        options.gamePort = 0;
        options.messengerPort = 0;
        options.constants = TheCipherConstants();
        // Reads the fixture's `now` at each call, so adding to it later moves the running server's
        // time.
        options.clock = [this] { return now; };
        options.log = [this](const std::string& line) { log.push_back(line); };
        server = std::make_unique<testkit::DemoServer>(
            std::vector<testkit::DemoAccount>{{"ann", testkit::HashPassword("secret", 1000), {"Ann"}, {}}},
            options);
        ASSERT_TRUE(server->Open());
    }

    // Counts over the whole test, as the log is never emptied; an expected number therefore
    // includes lines from earlier steps.
    size_t Logged(const std::string& text) const {
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    // Whether the server has closed the client's connection, after a few turns to see to it.
    bool ClosedByServer(WireClient& client) {
        // Stops as soon as the client finds its connection closed. An open one uses up the limit
        // of 20, so a false answer costs the most turns but does not move the clock.
        return demowire::ServeUntil(
            *server, [&] { return !client.Read(); }, 20);
    }

    // `now` and `log` are used by the server's callbacks. They are declared before `server` so
    // that they are destroyed after it.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + 1h;
    testkit::DemoServer::Options options;
    std::vector<std::string> log;
    std::unique_ptr<testkit::DemoServer> server;
};

TEST_F(DemoServerConnections, ThoseThatDoNotLogInInTimeAreClosedAndThoseThatDidStay) {
    Start();
    WireClient loggedIn(server->LoginPort(), false);
    ASSERT_TRUE(demowire::LogInAndPickShard(*server, loggedIn, "ann", "secret").has_value());
    WireClient silent(server->LoginPort(), false, false);
    WireClient seedOnly(server->GamePort(), true);
    WireClient halfLogin(server->LoginPort(), false);
    const std::vector<uint8_t> login = demowire::AccountLogin("ann", "secret");
    // Only the first 20 bytes go out, so the server is left waiting for the rest of the login.
    ASSERT_TRUE(halfLogin.Send({login.begin(), login.begin() + 20}));
    struct Case {
        WireClient* client;
        const char* what;
    };
    const Case late[] = {{&silent, "sends nothing"},
                         {&seedOnly, "sends only its seed"},
                         {&halfLogin, "stops inside its login"}};
    // All four must be taken before the clock moves, so that their deadlines start from the same
    // time.
    ASSERT_TRUE(demowire::ServeUntil(*server, [&] { return server->ConnectionCount() == 4; }));

    // With the deadline of 5 s the clock first stands at 4.999 s, where nobody may be closed, and
    // then at exactly 5 s, where the three late ones must be.
    now += DemoConnectionLimits::LoginDeadline - 1ms;
    for (const Case& c : late) {
        EXPECT_FALSE(ClosedByServer(*c.client)) << c.what << ": still within the deadline";
    }
    now += 1ms;
    for (const Case& c : late) {
        EXPECT_TRUE(ClosedByServer(*c.client)) << c.what;
    }
    EXPECT_EQ(Logged("did not log in within 5 s: closing"), 3u);
    EXPECT_FALSE(ClosedByServer(loggedIn)) << "logged in, it may stay at the server list";
    EXPECT_EQ(server->ConnectionCount(), 1u);
}

TEST_F(DemoServerConnections, AFullHouseClosesTheOldestNotLoggedInAndRefusesOnlyWhenAllHave) {
    options.mostConnections = 2;
    Start();
    WireClient player(server->LoginPort(), false);
    player.Send(demowire::AccountLogin("ann", "secret"));
    // The answer shows that the login went through. Without this wait the player could still count
    // as not logged in, and being older than `idle` would be the one closed.
    ASSERT_TRUE(demowire::ServeUntil(*server, [&] { return player.Read() && !player.Received().empty(); }));
    WireClient idle(server->LoginPort(), false, false);
    ASSERT_TRUE(demowire::ServeUntil(*server, [&] { return server->ConnectionCount() == 2; }));

    WireClient newcomer(server->LoginPort(), false);
    EXPECT_TRUE(ClosedByServer(idle)) << "the oldest that had not logged in made room";
    EXPECT_FALSE(ClosedByServer(newcomer));
    EXPECT_FALSE(ClosedByServer(player));
    EXPECT_EQ(Logged("closed to make room"), 1u);
    EXPECT_EQ(Logged("refused a connection"), 0u);

    newcomer.Send(demowire::AccountLogin("ann", "secret"));
    ASSERT_TRUE(
        demowire::ServeUntil(*server, [&] { return newcomer.Read() && !newcomer.Received().empty(); }));
    WireClient late(server->LoginPort(), false);
    EXPECT_TRUE(ClosedByServer(late)) << "every place is held by a logged-in player";
    EXPECT_EQ(Logged("refused a connection"), 1u);
    player.Close();
    // The server has to notice the closing first; until then the place still counts as held and
    // the next client could be refused.
    ASSERT_TRUE(demowire::ServeUntil(*server, [&] { return server->ConnectionCount() == 1; }));
    WireClient next(server->LoginPort(), false);
    EXPECT_FALSE(ClosedByServer(next)) << "the player's place came free";
}

TEST_F(DemoServerConnections, ALoginConnectionHandedItsRelayNoLongerTakesAPlace) {
    options.mostConnections = 1;
    Start();
    WireClient player(server->LoginPort(), false);
    // Picking the shard is what gives up the only place: the login connection stays open, as
    // checked below, but the game connection still gets in.
    ASSERT_TRUE(demowire::LogInAndPickShard(*server, player, "ann", "secret").has_value());
    WireClient game(server->GamePort(), true);
    EXPECT_FALSE(ClosedByServer(game)) << "the relay's game connection takes the login's place";
    EXPECT_FALSE(ClosedByServer(player));
    EXPECT_EQ(Logged("refused a connection"), 0u);
}

// Without a descriptor to take a waiting connection with, the listener stays readable: the server
// stops looking at it instead of spinning on it, and takes the connection once one of its own closes.
TEST_F(DemoServerConnections, OutOfDescriptorsTheServerRestsAndTakesTheWaitingConnectionOnceOneCloses) {
    Start();
    WireClient leaving(server->LoginPort(), false);
    ASSERT_TRUE(demowire::ServeUntil(*server, [&] { return server->ConnectionCount() == 1; }));
    // The system connects this one, but the server gets no turn until the descriptors are used up,
    // so it stays in the listening queue.
    WireClient waiting(server->LoginPort(), false);

    const size_t descriptorLimit = platform::DescriptorLimit();
    // Opening and closing a socket shows the lowest free descriptor number. If that is 12, the
    // limit becomes 28 and at most 16 more can be opened.
    const platform::SocketHandle lowestFree = platform::OpenTcpSocket();
    platform::CloseSocket(lowestFree);
    ASSERT_TRUE(platform::SetDescriptorLimit(static_cast<size_t>(lowestFree) + 16));
    std::vector<platform::SocketHandle> fillers;
    for (platform::SocketHandle filler = platform::OpenTcpSocket();
         filler != platform::NoSocket && fillers.size() < 64; filler = platform::OpenTcpSocket()) {
        fillers.push_back(filler);
    }
    // The first turn runs into the shortage and logs it; the second must find nothing to do. Its
    // result is only stored, so that the fillers are closed and the old limit is back before any
    // check can report a failure.
    server->ServeOnce(0);
    const bool restsAfterwards = !server->ServeOnce(0);
    for (const platform::SocketHandle filler : fillers) {
        platform::CloseSocket(filler);
    }
    ASSERT_TRUE(platform::SetDescriptorLimit(descriptorLimit));
    EXPECT_EQ(Logged("out of descriptors"), 1u);
    EXPECT_TRUE(restsAfterwards) << "nothing to do while no descriptor is free";
    EXPECT_EQ(server->ConnectionCount(), 1u);
    // Descriptors are free again, but the clock has not moved and none of the server's own
    // connections has closed.
    EXPECT_FALSE(server->ServeOnce(0)) << "it rests until one of its connections closes";

    leaving.Close();
    // The first such line came from `leaving`, so the second means the waiting connection was
    // taken.
    ASSERT_TRUE(demowire::ServeUntil(
        *server, [&] { return Logged("] connected") == 2; }, 20));
    EXPECT_FALSE(ClosedByServer(waiting));
}

} // namespace
