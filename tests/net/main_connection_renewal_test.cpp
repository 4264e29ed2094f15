/*
 * Checks what renewing the main connection does with the one already there. A closed connection
 * that no session holds is reset and kept as the same object, while an open, claimed or doomed one
 * is replaced. The registry's list of pending deletes tells whether the old object is given up,
 * and the pump later empties it.
 */
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/shard_session.h"
#include "testkit/network_fixture.h"
#include "tests/net/paired_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using OpenGameConnection = nettest::PairedConnection;

using MainConnectionRenewal = NetworkFixture;

// Only compares addresses and never looks into the connection.
bool PendingDelete(const Connection* connection) {
    const std::vector<Connection*>& pending = TheConnectionRegistry().pendingDeletes;
    return std::find(pending.begin(), pending.end(), connection) != pending.end();
}

} // namespace

TEST_F(MainConnectionRenewal, AClosedUnclaimedMainConnectionIsResetAndKept) {
    CreateMainConnection();
    GameConnection* main = TheMainConnection();
    ASSERT_NE(main, nullptr);
    // What a caller sets before a connect attempt that then fails.
    main->SetSeedFlag(true);
    main->SetStreamMode(true);
    main->SetLoggedIn(true);
    RenewMainConnection();
    // The same object must remain, so pointers to it stay good, but none of the three flags may
    // leak into the next attempt.
    EXPECT_EQ(TheMainConnection(), main);
    EXPECT_FALSE(main->SeedFlag());
    EXPECT_FALSE(main->IsStreamMode());
    EXPECT_FALSE(main->IsLoggedIn());
    EXPECT_TRUE(TheConnectionRegistry().pendingDeletes.empty());
}

TEST_F(MainConnectionRenewal, AnOpenOrClaimedMainConnectionIsReplaced) {
    RenewMainConnection();
    ASSERT_NE(TheMainConnection(), nullptr) << "none before: a new one";

    auto* open = new OpenGameConnection();
    MakeMainConnection(open);
    RenewMainConnection();
    EXPECT_NE(TheMainConnection(), open);
    EXPECT_TRUE(PendingDelete(open)) << "the open one goes at the next pump";

    GameConnection* claimed = TheMainConnection();
    auto session = std::make_unique<ShardSession>();
    // The session's pointer alone makes the connection claimed: it is closed like the one in the
    // test above, yet may not be reused.
    session->connection = claimed;
    TheNetworkState().ShardSessionList.push_back(std::move(session));
    RenewMainConnection();
    EXPECT_NE(TheMainConnection(), claimed);
    EXPECT_FALSE(PendingDelete(claimed)) << "it stays with its session";

    GameConnection* doomed = TheMainConnection();
    ScheduleConnectionDelete(doomed);
    RenewMainConnection();
    EXPECT_NE(TheMainConnection(), doomed) << "the pump deletes it: it cannot stay main";
    // The deletes happen here, after the renewal, so the main pointer no longer refers to the
    // doomed object when it goes.
    PumpConnections();
    EXPECT_NE(TheMainConnection(), nullptr);
}
