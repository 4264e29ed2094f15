#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "testkit/demo_server_thread.h"
#include "tests/shell/demo_road.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

namespace {

constexpr char Account[] = "demo";
constexpr char Password[] = "walnut-lantern55";

class DemoRoadEnd : public shelltest::DemoRoad {};

// The test stops while the character still plays: the fixture's tear-down meets a live game
// connection that the shard session names too, and must let it go exactly once.
TEST_F(DemoRoadEnd, ARoadThatEndsInTheWorldTearsDownCleanly) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    StartOnMainMenu(server);
    ASSERT_TRUE(driver->RunSteps(2));
    ASSERT_TRUE(ReachCharacterScreen(Account, Password));
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    EXPECT_TRUE(IsMainConnectionOpen());
}

// Letting the connections go in the world, and again with nothing left, leaves none behind.
TEST_F(DemoRoadEnd, ReleasingTheConnectionsInTheWorldLeavesNoneBehind) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    StartOnMainMenu(server);
    ASSERT_TRUE(driver->RunSteps(2));
    ASSERT_TRUE(ReachCharacterScreen(Account, Password));
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    ReleaseConnections();
    EXPECT_EQ(TheMainConnection(), nullptr);
    EXPECT_TRUE(TheConnectionRegistry().pendingDeletes.empty());
    EXPECT_TRUE(TheNetworkState().ShardSessionList.empty());
    EXPECT_FALSE(TheGameSession().Active());
    ReleaseConnections();
    EXPECT_EQ(TheMainConnection(), nullptr);
}

} // namespace
