/*
 * Checks how connections are pumped, replaced, kept alive, lost and deleted, and how shard
 * sessions follow them. The fixture fills the pump's hooks with functions that only record a line,
 * so a test reads from StubCalls() what the core asked for. Connections here have no socket, so
 * polling one reports it lost. The registry, network state and clock are process-wide and are
 * reset around each test.
 */
#include "core/hook_tables.h"
#include "core/published_clock.h"
#include "core/stub_trace.h"
#include "net/account_session.h"
#include "net/connection_pump.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "testkit/network_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The handlers and the login screens record what the network core asks of them, as their stubs do.
void RecordResetWorldForShardSwitch() {
    RecordStubCall("ResetWorldForShardSwitch");
}
void RecordActivateShardSession(ShardSession*) {
    RecordStubCall("ActivateShardSession");
}
void RecordConnectToGameServer(uint32_t address, uint16_t port) {
    RecordStubCall("ConnectToGameServer " + std::to_string(address) + " " + std::to_string(port));
}
void RecordConnectionLostBox() {
    RecordStubCall("DeleteDragGump");
    RecordStubCall("WaitingGump Connection lost");
}

class Registry : public NetworkFixture {
  protected:
    // The hooks go in last, so neither the reset nor the base SetUp can overwrite them. The clock
    // starts at zero to give the keep-alive tests a known origin.
    void SetUp() override {
        ResetProcessState();
        NetworkFixture::SetUp();
        ThePublishedClock().ClockSeconds = 0;
        ConnectionPump& pump = TheConnectionPump();
        pump.resetWorldForShardSwitch = RecordResetWorldForShardSwitch;
        pump.activateShardSession = RecordActivateShardSession;
        pump.connectToGameServer = RecordConnectToGameServer;
        pump.showConnectionLostBox = RecordConnectionLostBox;
    }
    void TearDown() override {
        NetworkFixture::TearDown();
        ResetProcessState();
    }

    // The list owns the session. The returned pointer stays valid while the list grows, since only
    // the unique_ptrs move, but dangles once the session is removed.
    static ShardSession* AddSession(GameConnection* connection) {
        auto session = std::make_unique<ShardSession>();
        session->connection = connection;
        std::vector<std::unique_ptr<ShardSession>>& sessions = TheNetworkState().ShardSessionList;
        sessions.push_back(std::move(session));
        return sessions.back().get();
    }

    // Counts by prefix: rfind with position 0 matches only at the start, so "WaitingGump" also
    // finds "WaitingGump Connection lost".
    static int CountCalls(const std::string& prefix) {
        return static_cast<int>(
            std::count_if(StubCalls().begin(), StubCalls().end(),
                          [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(Registry, AConnectionScheduledTwiceIsDeletedOnce) {
    auto* connection = new GameConnection();
    ScheduleConnectionDelete(connection);
    ScheduleConnectionDelete(connection);
    EXPECT_EQ(TheConnectionRegistry().pendingDeletes.size(), 1u);
    PumpConnections();
    EXPECT_TRUE(TheConnectionRegistry().pendingDeletes.empty());
}

TEST_F(Registry, DeletingTheMainConnectionGivesAFreshIdleOneInTheSamePump) {
    CreateMainConnection();
    // Stream mode marks the old connection. Comparing pointers would prove little, as a new object
    // may get the same memory.
    TheMainConnection()->SetStreamMode(true);
    ScheduleConnectionDelete(TheMainConnection());
    PumpConnections();
    ASSERT_NE(TheMainConnection(), nullptr);
    EXPECT_FALSE(TheMainConnection()->IsStreamMode());
    EXPECT_FALSE(IsMainConnectionOpen());
}

TEST_F(Registry, SendPacketWithoutAMainConnectionDoesNothing) {
    PacketWriter packet(2);
    PacketBegin(packet, 0x73);
    PacketWriteByte(packet, 0);
    SendPacket(packet);
    EXPECT_EQ(TheMainConnection(), nullptr);
    CreateMainConnection();
    SendPacket(packet);
    // SendCount is in bytes. Two, not four, shows that the packet sent without a connection was
    // dropped and not kept for later.
    EXPECT_EQ(TheMainConnection()->SendCount(), 2u);
}

TEST_F(Registry, KeepAliveNeverGoesOutInTheLoginPhaseWithoutConfirmation) {
    CreateMainConnection();
    // A reference to the published clock, so the loop itself moves time from 0 to 994 in steps of
    // 7.
    uint32_t& seconds = ThePublishedClock().ClockSeconds;
    for (seconds = 0; seconds < 1000; seconds += 7) {
        SendKeepAliveIfDue();
    }
    EXPECT_EQ(TheMainConnection()->SendCount(), 0u);
}

TEST_F(Registry, KeepAliveGoesOutSixtyOneSecondsAfterStreamModeBegan) {
    CreateMainConnection();
    // The interval counts from 500. At 560 exactly 60 seconds have passed, which is not enough; at
    // 561 it is 61 and the two bytes go out. At 600 only 39 have passed since then, so the count
    // stays at 2.
    ThePublishedClock().ClockSeconds = 500;
    SendKeepAliveIfDue();
    TheMainConnection()->SetStreamMode(true);
    ThePublishedClock().ClockSeconds = 560;
    SendKeepAliveIfDue();
    EXPECT_EQ(TheMainConnection()->SendCount(), 0u);
    ThePublishedClock().ClockSeconds = 561;
    SendKeepAliveIfDue();
    ASSERT_EQ(TheMainConnection()->SendCount(), 2u);
    EXPECT_EQ(TheMainConnection()->SendBuffer()[0], 0x73);
    EXPECT_EQ(TheMainConnection()->SendBuffer()[1], 0x00);
    ThePublishedClock().ClockSeconds = 600;
    SendKeepAliveIfDue();
    EXPECT_EQ(TheMainConnection()->SendCount(), 2u);
}

TEST_F(Registry, KeepAliveFollowsTheLoginConfirmationInAnyPhase) {
    CreateMainConnection();
    // Stream mode stays off, so the confirmation alone has to permit the packet, 61 seconds after
    // zero.
    TheNetworkState().LoginConfirmed = true;
    ThePublishedClock().ClockSeconds = 61;
    SendKeepAliveIfDue();
    EXPECT_EQ(TheMainConnection()->SendCount(), 2u);
}

TEST_F(Registry, LosingTheMainConnectionWithASecondSessionSwitchesWithoutABox) {
    TheNetworkState().LoginFlowActive = true;
    CreateMainConnection();
    GameConnection* main = TheMainConnection();
    AddSession(main);
    AddSession(new GameConnection());
    main->SetStreamMode(true);
    PumpConnections(); // the main connection has no socket: its poll reports it lost
    EXPECT_EQ(CountCalls("ActivateShardSession"), 1);
    EXPECT_EQ(CountCalls("WaitingGump"), 0);
    // The second session has no socket either, but it survives this pump because handling one lost
    // session ends the round.
    ASSERT_EQ(TheNetworkState().ShardSessionList.size(), 1u);
}

TEST_F(Registry, OfTwoLostSessionsTheSecondIsPolledOnlyAtTheNextPump) {
    CreateMainConnection();
    AddSession(new GameConnection());
    AddSession(new GameConnection());
    PumpConnections();
    EXPECT_EQ(TheNetworkState().ShardSessionList.size(), 1u);
    PumpConnections();
    EXPECT_TRUE(TheNetworkState().ShardSessionList.empty());
    // One more pump carries out a delete that the second may have left pending.
    PumpConnections();
    EXPECT_TRUE(TheConnectionRegistry().pendingDeletes.empty());
}

TEST_F(Registry, LostMainConnectionOutsideAPumpShowsConnectionLostOnce) {
    TheNetworkState().LoginFlowActive = true;
    CreateMainConnection();
    TheMainConnection()->Poll();
    EXPECT_EQ(CountCalls("DeleteDragGump"), 1);
    EXPECT_EQ(CountCalls("WaitingGump Connection lost"), 1);
    EXPECT_EQ(TheConnectionRegistry().lostConnectionRetries, ConnectionRegistry::LostConnectionRetries - 1);

    // Outside the login flow the same loss shows no box, so the count stays at one.
    TheNetworkState().LoginFlowActive = false;
    TheMainConnection()->Poll();
    EXPECT_EQ(CountCalls("WaitingGump"), 1);
}

TEST_F(Registry, ScheduledGameServerConnectRunsInThePump) {
    CreateMainConnection();
    ScheduleGameServerConnect(0x7F000001u, 2593); // no session: nothing recorded
    ShardSession* session = AddSession(TheMainConnection());
    TheNetworkState().CurrentShardSession = session;
    ScheduleGameServerConnect(0x7F000001u, 2593);
    // Cleared so that the pump has to find the request in the session itself. The last check
    // expects null again, so a pump that sets the current session for the call must put it back.
    TheNetworkState().CurrentShardSession = nullptr;
    EXPECT_TRUE(session->scheduledConnect.pending);
    // The connection has no socket, so its poll would count as a loss and could remove the session
    // that the pointer below still reads.
    TheNetworkState().SuppressDisconnectHandling = true;
    PumpConnections();
    TheNetworkState().SuppressDisconnectHandling = false;
    // The recorder prints the address in decimal: 0x7F000001 is 2130706433.
    EXPECT_EQ(CountCalls("ConnectToGameServer 2130706433 2593"), 1);
    EXPECT_FALSE(session->scheduledConnect.pending);
    EXPECT_EQ(TheNetworkState().CurrentShardSession, nullptr);
}

} // namespace
