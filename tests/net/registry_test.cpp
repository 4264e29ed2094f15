#include "core/stub_trace.h"
#include "login/login_flow.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "settings/session_state.h"
#include "shell/published_clock.h"
#include "ui/gump.h"
#include "ui/gump_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class Registry : public ::testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear() {
        for (const auto& session : ShardSessionList) {
            ScheduleConnectionDelete(session->connection);
        }
        ShardSessionList.clear();
        CurrentShardSession = nullptr;
        DestroyAllConnections();
        StubCalls().clear();
        LoginConfirmed = false;
        LoginFlowActive = false;
        TheSession().InWorld = false;
        ClockSeconds = 0;
        // The "Connection lost" boxes the tests open.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
    }

    static ShardSession* AddSession(GameConnection* connection) {
        auto session = std::make_unique<ShardSession>();
        session->connection = connection;
        ShardSessionList.push_back(std::move(session));
        return ShardSessionList.back().get();
    }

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
    TheMainConnection()->SetStreamMode(true);
    ScheduleConnectionDelete(TheMainConnection());
    PumpConnections();
    ASSERT_NE(TheMainConnection(), nullptr);
    EXPECT_FALSE(TheMainConnection()->IsStreamMode());
    EXPECT_FALSE(IsMainConnectionOpen());
}

TEST_F(Registry, SendPacketWithoutAMainConnectionDoesNothing) {
    uint8_t packet[2];
    PacketBegin(packet, 0x73);
    PacketWriteByte(packet, 0);
    SendPacket(packet);
    EXPECT_EQ(TheMainConnection(), nullptr);
    CreateMainConnection();
    SendPacket(packet);
    EXPECT_EQ(TheMainConnection()->SendCount(), 2u);
}

TEST_F(Registry, KeepAliveNeverGoesOutInTheLoginPhaseWithoutConfirmation) {
    CreateMainConnection();
    for (ClockSeconds = 0; ClockSeconds < 1000; ClockSeconds += 7) {
        SendKeepAliveIfDue();
    }
    EXPECT_EQ(TheMainConnection()->SendCount(), 0u);
}

TEST_F(Registry, KeepAliveGoesOutSixtyOneSecondsAfterStreamModeBegan) {
    CreateMainConnection();
    ClockSeconds = 500;
    SendKeepAliveIfDue();
    TheMainConnection()->SetStreamMode(true);
    ClockSeconds = 560;
    SendKeepAliveIfDue();
    EXPECT_EQ(TheMainConnection()->SendCount(), 0u);
    ClockSeconds = 561;
    SendKeepAliveIfDue();
    ASSERT_EQ(TheMainConnection()->SendCount(), 2u);
    EXPECT_EQ(TheMainConnection()->SendBuffer()[0], 0x73);
    EXPECT_EQ(TheMainConnection()->SendBuffer()[1], 0x00);
    ClockSeconds = 600;
    SendKeepAliveIfDue();
    EXPECT_EQ(TheMainConnection()->SendCount(), 2u);
}

TEST_F(Registry, KeepAliveFollowsTheLoginConfirmationInAnyPhase) {
    CreateMainConnection();
    LoginConfirmed = true;
    ClockSeconds = 61;
    SendKeepAliveIfDue();
    EXPECT_EQ(TheMainConnection()->SendCount(), 2u);
}

TEST_F(Registry, LosingTheMainConnectionWithASecondSessionSwitchesWithoutABox) {
    LoginFlowActive = true;
    CreateMainConnection();
    GameConnection* main = TheMainConnection();
    AddSession(main);
    AddSession(new GameConnection());
    main->SetStreamMode(true);
    PumpConnections(); // the main connection has no socket: its poll reports it lost
    EXPECT_EQ(CountCalls("ActivateShardSession"), 1);
    EXPECT_EQ(CountCalls("WaitingGump"), 0);
    ASSERT_EQ(ShardSessionList.size(), 1u);
}

TEST_F(Registry, OfTwoLostSessionsTheSecondIsPolledOnlyAtTheNextPump) {
    CreateMainConnection();
    AddSession(new GameConnection());
    AddSession(new GameConnection());
    PumpConnections();
    EXPECT_EQ(ShardSessionList.size(), 1u);
    PumpConnections();
    EXPECT_TRUE(ShardSessionList.empty());
    PumpConnections();
    EXPECT_TRUE(TheConnectionRegistry().pendingDeletes.empty());
}

TEST_F(Registry, LostMainConnectionOutsideAPumpShowsConnectionLostOnce) {
    LoginFlowActive = true;
    CreateMainConnection();
    TheMainConnection()->Poll();
    EXPECT_EQ(CountCalls("DeleteDragGump"), 1);
    EXPECT_EQ(CountCalls("WaitingGump Connection lost"), 1);
    EXPECT_EQ(TheConnectionRegistry().lostConnectionRetries, ConnectionRegistry::LostConnectionRetries - 1);

    LoginFlowActive = false;
    TheMainConnection()->Poll();
    EXPECT_EQ(CountCalls("WaitingGump"), 1);
}

TEST_F(Registry, ScheduledGameServerConnectRunsInThePump) {
    CreateMainConnection();
    ScheduleGameServerConnect(0x7F000001u, 2593); // no session: nothing recorded
    ShardSession* session = AddSession(TheMainConnection());
    CurrentShardSession = session;
    ScheduleGameServerConnect(0x7F000001u, 2593);
    CurrentShardSession = nullptr;
    EXPECT_TRUE(session->scheduledConnect.pending);
    SuppressDisconnectHandling = true;
    PumpConnections();
    SuppressDisconnectHandling = false;
    EXPECT_EQ(CountCalls("ConnectToGameServer 2130706433 2593"), 1);
    EXPECT_FALSE(session->scheduledConnect.pending);
    EXPECT_EQ(CurrentShardSession, nullptr);
}

} // namespace
