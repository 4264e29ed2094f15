/*
 * Checks the bytes MahjongGame queues for its requests and what it changes locally at the same
 * moment. Table builds a game with the local player seated, an action calls one request method,
 * and Sent copies the main connection's send buffer for comparison with a packet built by Request.
 * Positions and seats are passed in as the player sees them, while the expected bytes hold the
 * board's own frame. The connection is replaced before each table-driven case, so the buffer holds
 * the bytes of that case alone.
 */
#include "core/hook_tables.h"
#include "mahjong/mahjong_game.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t TableSerial = 0x40000077u;
constexpr uint32_t PlayerSerial = 5;

MahjongPoint At(int32_t x, int32_t y, int32_t z = 0) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

// A request as it goes out: the table's serial, the request and its fields.
Bytes Request(uint16_t request, const Bytes& fields) {
    // The length counts the whole packet, including the 9 bytes before the fields, and goes out
    // high byte first. The tile requests below have 15 field bytes, so their length is 24 and
    // bytes 1 and 2 are 0x00 and 0x18.
    const size_t length = 9 + fields.size();
    Bytes bytes{0xDA, static_cast<uint8_t>(length >> 8),  static_cast<uint8_t>(length), 0x40, 0x00, 0x00,
                0x77, static_cast<uint8_t>(request >> 8), static_cast<uint8_t>(request)};
    for (const uint8_t field : fields) {
        bytes.push_back(field);
    }
    return bytes;
}

class MahjongRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        CreateMainConnection();
        // Has to equal the serial that Table puts in the seat, or the seat would not be the local
        // player's.
        ThePlayerSession().PlayerSerial = PlayerSerial;
    }
    void TearDown() override { ResetProcessState(); }
    static Bytes Sent() {
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }
    // A table whose tiles all lie in the top left corner, one on the other, the player seated.
    static std::unique_ptr<MahjongGame> Table(int32_t rotation, uint8_t state = 1) {
        auto game = std::make_unique<MahjongGame>(TableSerial);
        game->SetViewRotation(rotation);
        // Each tile's number is also its height, so no two tiles share a position although all
        // have x and y 0. The rest of the board stays empty for the tile a case places.
        for (const auto& tile : game->Tiles()) {
            game->SetTileState(tile->number, 0, At(0, 0, tile->number), 1, 0);
        }
        MahjongSeat seat;
        seat.serial = PlayerSerial;
        seat.state = state;
        seat.seatNumber = 1;
        // A bit other than the seat option's, so the option case can show that it survives: 0x10
        // with the option on is sent as 0x11.
        seat.flags = 0x10;
        game->AddSeat(seat);
        return game;
    }
};

TEST_F(MahjongRequests, EachRequestGoesOutInTheBoardFrame) {
    struct Case {
        const char* edge;
        int32_t rotation;
        std::function<void(MahjongGame&)> act;
        Bytes sent;
    };
    // At rotation 1 seats and positions go out unchanged, as in seat command 10, where 3 stays 3.
    // At other rotations they are converted: view seat 0 at rotation 3 is sent as 2, and view seat
    // 2 at rotation 0 as 1.
    const std::vector<Case> cases{
        {"leave", 1, [](MahjongGame& g) { g.SendLeave(); }, Request(0x06, {})},
        {"give score to view seat 0 seen from board seat 3", 3,
         [](MahjongGame& g) { g.SendGiveScore(0, 0x01020304); }, Request(0x0A, {2, 1, 2, 3, 4})},
        {"roll the dice", 1, [](MahjongGame& g) { g.SendRollDice(); }, Request(0x0B, {})},
        {"panel command 0C", 1, [](MahjongGame& g) { g.SendPanelCommand0C(); }, Request(0x0C, {})},
        {"panel command 0D", 1, [](MahjongGame& g) { g.SendPanelCommand0D(); }, Request(0x0D, {})},
        {"seat command 0F, rotation 0", 0, [](MahjongGame& g) { g.SendSeatCommand0F(2); },
         Request(0x0F, {1})},
        {"seat command 10", 1, [](MahjongGame& g) { g.SendSeatCommand10(3); }, Request(0x10, {3})},
        {"first option on", 1, [](MahjongGame& g) { g.SetOptionBit0(true); }, Request(0x11, {0, 0, 0, 1})},
        {"seat option on keeps the other flags", 1, [](MahjongGame& g) { g.SendSeatOption(true); },
         Request(0x16, {0, 0, 0, 0x11})},
        {"wall break, rotation 0", 0, [](MahjongGame& g) { g.SendWallBreakMove(At(50, 545)); },
         Request(0x15, {0, 100, 0, 50})},
        {"turn a tile about its centre", 1,
         [](MahjongGame& g) {
             // The fields hold old and new values in pairs. With a 20 by 30 tile at (300, 300) the
             // centre is (310, 315); turned to 30 by 20 it keeps that centre only from (295, 305),
             // sent as 0x0127 and 0x0131.
             g.SetTileState(135, 4, At(300, 300), 1, 0);
             g.RequestRotateTile(135);
         },
         Request(0x17, {135, 1, 2, 0, 0, 0x01, 0x2C, 0x01, 0x2C, 0, 0x01, 0x27, 0x01, 0x31, 0})},
        {"move a face-up tile, rotation 0", 0,
         [](MahjongGame& g) {
             // At rotation 0 the sent x is 670 less the tile's height on screen less y, and the
             // sent y is the view's x. Lying in direction 2 the tile is 20 high, so (200, 550)
             // becomes (100, 200) and (300, 300) becomes (350, 300). The direction is converted
             // too, from 2 to 1.
             g.SetTileState(135, 4, At(200, 550), 2, MahjongFaceUp);
             g.RequestMoveTile(135, At(300, 300));
         },
         Request(0x17, {135, 1, 1, 1, 1, 0, 100, 0, 200, 0, 0x01, 0x5E, 0x01, 0x2C, 0})},
        {"flip a face-up tile", 1,
         [](MahjongGame& g) {
             // The position and direction pairs stay equal; only the face changes, from 1 to 0.
             g.SetTileState(135, 4, At(300, 300), 1, MahjongFaceUp);
             g.RequestFlipTile(135);
         },
         Request(0x17, {135, 1, 1, 1, 0, 0x01, 0x2C, 0x01, 0x2C, 0, 0x01, 0x2C, 0x01, 0x2C, 0})},
        {"pass the dealer from board seat 3", 1,
         [](MahjongGame& g) {
             // Seat 3 is the last, so the dealer wraps round to 0, the second field. Direction and
             // position are sent as they were.
             g.SetDealer(3);
             g.SetDealerPosition(100, 200);
             g.SetDealerDirection(1);
             g.RequestPassDealer();
         },
         Request(0x18, {1, 0, 0, 100, 0, 200})},
        {"a dealer dropped past the edge", 1,
         [](MahjongGame& g) {
             // The dealer is 40 by 20 in direction 1, so the drop is pulled back to (670 - 40, 670
             // - 20), which is (630, 650) or 0x0276 and 0x028A.
             g.SetDealerDirection(1);
             g.RequestMoveDealer(At(660, 660));
         },
         Request(0x18, {1, 0, 0x02, 0x76, 0x02, 0x8A})},
        {"turn the dealer", 1,
         [](MahjongGame& g) {
             // The centre of a 40 by 20 piece at (100, 100) is (120, 110). Standing 20 by 40, it
             // keeps that centre from (110, 90).
             g.SetDealerPosition(100, 100);
             g.SetDealerDirection(1);
             g.RequestRotateDealer();
         },
         Request(0x18, {2, 0, 0, 110, 0, 90})},
    };
    for (const Case& c : cases) {
        DestroyAllConnections();
        CreateMainConnection();
        const auto game = Table(c.rotation);
        c.act(*game);
        EXPECT_EQ(Sent(), c.sent) << c.edge;
    }
}

// The game applies a request to its own state without waiting for a reply, so each check reads the
// model straight after the call. The steps build on each other: the tile that is turned is the one
// just flipped.
TEST_F(MahjongRequests, ThePlayersOwnMovesShowAtOnce) {
    const auto game = Table(1);
    game->SetTileState(135, 4, At(300, 300), 1, MahjongFaceUp);
    game->RequestFlipTile(135);
    EXPECT_EQ(game->FindTile(135)->flags, 0) << "the whole flags byte is cleared";
    game->RequestRotateTile(135);
    EXPECT_EQ(game->FindTile(135)->position, At(295, 305));
    EXPECT_EQ(game->FindTile(135)->direction, 2);

    game->SetDealer(3);
    game->RequestPassDealer();
    EXPECT_EQ(game->Dealer().number, 0);
    game->SetOptionBit0(true);
    game->SetOptionBit1(true);
    // Both bits on give 3; taking bit 0 away must leave bit 1, hence 2.
    game->SetOptionBit0(false);
    EXPECT_EQ(game->GetOptions(), 2);
}

// A refused action must leave the send buffer empty, not merely send something harmless. Each case
// breaks one rule and keeps the rest of the move plausible.
TEST_F(MahjongRequests, WhatTheRulesRefuseIsNotSent) {
    struct Case {
        const char* edge;
        uint8_t state;
        std::function<void(MahjongGame&)> act;
    };
    const std::vector<Case> cases{
        {"a tile under another", 1,
         [](MahjongGame& g) {
             // Both tiles share x and y, and tile 135 lies one level higher, so 134 is covered and
             // may not move.
             g.SetTileState(134, 0, At(300, 300, 0), 1, 0);
             g.SetTileState(135, 0, At(300, 300, 1), 1, 0);
             g.RequestMoveTile(134, At(200, 200));
         }},
        {"a tile put off the grid", 1,
         [](MahjongGame& g) {
             // The tile itself is free to move; it is the target's x of 203 that is refused.
             g.SetTileState(135, 0, At(300, 300), 1, 0);
             g.RequestMoveTile(135, At(203, 200));
         }},
        {"a tile put in another player's strip", 1,
         [](MahjongGame& g) {
             // Again a free tile, with a target only 10 pixels from the top edge of the player's
             // view.
             g.SetTileState(135, 0, At(300, 300), 1, 0);
             g.RequestMoveTile(135, At(300, 10));
         }},
        {"an unknown tile", 1, [](MahjongGame& g) { g.RequestFlipTile(200); }},
        {"dice without a seat", 3, [](MahjongGame& g) { g.SendRollDice(); }},
        {"seat option without a seat", 0, [](MahjongGame& g) { g.SendSeatOption(true); }},
    };
    for (const Case& c : cases) {
        DestroyAllConnections();
        CreateMainConnection();
        // The seat record is added in every case. With state 0 or 3 it does not count as seated,
        // which is what the last two cases rely on.
        const auto game = Table(1, c.state);
        c.act(*game);
        EXPECT_TRUE(Sent().empty()) << c.edge;
    }
}

} // namespace
