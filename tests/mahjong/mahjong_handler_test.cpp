/*
 * Checks how mahjong table messages change a game model. Most cases build their fields with Seat
 * and Tile, and Apply frames them as a 0xDA packet and runs ApplyMahjongCommand directly on a game
 * made for that case. The last test instead sends whole frames through HandleMahjongPacket and
 * looks at the game that GetMahjongGame returns. Messages carry board places and seats, while the
 * expected values are those of the turned view, so the view rotation decides most of the numbers.
 * Describe turns a game into text, which lets a refused message be checked by comparing the text
 * before and after.
 */
#include "core/hook_tables.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_handler.h"
#include "net/packet_fields.h"
#include "testkit/data_file_set.h"
#include "testkit/install_fixture.h"
#include "tests/net/server_fields.h"
#include "ui/gump_list.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using servertest::Bytes;
using servertest::Framed;
using Wire = servertest::ServerFields;

constexpr uint32_t TableSerial = 77;
// SetUp stores this in the session, so a seat record with occupant 5 is the player's own and turns
// the view; occupants 8 and 9 in the cases are other players.
constexpr uint32_t PlayerSerial = 5;

// Braces refuse to narrow an int32_t into the point's 16-bit fields, hence the casts; the values
// passed must fit int16_t.
MahjongPoint At(int32_t x, int32_t y, int32_t z = 0) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

// Builds one seat record in wire order: the state byte precedes the board seat, although the
// parameters come the other way round. The name is written with a width of 30, which the name case
// below fills completely.
Wire Seat(uint32_t occupant, uint8_t boardSeat, const std::string& name, uint8_t state = 1) {
    return Wire().U32(occupant).U8(state).U8(boardSeat).U32(100).U32(200).Text(name, 30).U8(1);
}

// Kind 2 and height 3 are fixed here, so an accepted tile is recognised by kind 2 and z 3.
Wire Tile(uint8_t number, uint16_t x = 100, uint16_t y = 200, uint8_t direction = 1) {
    return Wire().U8(number).U8(2).U16(x).U16(y).U8(3).U8(direction).U8(MahjongFaceUp);
}

PacketStatus Apply(MahjongGame& game, uint16_t subcommand, const Wire& fields) {
    const Bytes packet = Framed(0xDA, Wire().U32(TableSerial).U16(subcommand).Raw(fields.bytes));
    PacketReader reader(packet);
    // Passes over the 4-byte serial and the 2-byte sub-command, so the command starts reading at
    // its own first field.
    reader.Skip(6);
    return ApplyMahjongCommand(game, subcommand, reader);
}

// What a test looks at of a table: every tile, both markers, the dice, options and seats.
std::string Describe(const MahjongGame& game) {
    std::string text = "rotation " + std::to_string(game.ViewRotation()) + " options " +
                       std::to_string(game.GetOptions()) + " dice " + std::to_string(game.GetDice()[0]) +
                       "," + std::to_string(game.GetDice()[1]);
    const auto place = [](const MahjongPoint& p) {
        return " (" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
    };
    // Tile 7 at (10,20,3) with direction 1, kind 2 and flags 0 reads " t7 (10,20,3)1/2/0".
    for (const auto& tile : game.Tiles()) {
        text += " t" + std::to_string(tile->number) + place(tile->position) +
                std::to_string(tile->direction) + "/" + std::to_string(tile->kind) + "/" +
                std::to_string(tile->flags);
    }
    text += " dealer " + std::to_string(game.Dealer().number) + place(game.Dealer().position) +
            std::to_string(game.Dealer().direction) + " wall" + place(game.WallBreak().position);
    // Seats are written in stored order, so a list that was reordered, extended or emptied gives a
    // different text.
    for (const auto& seat : game.Seats()) {
        text += " seat " + std::to_string(seat->serial) + "@" + std::to_string(seat->seatNumber) + ":" +
                seat->name;
    }
    return text;
}

class MahjongHandler : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        OpenTableAsWritten();
        ThePlayerSession().PlayerSerial = PlayerSerial;
    }
    // The window is closed and the closed gumps flushed before the process state is reset; the
    // base fixture, set up first, is torn down last.
    void TearDown() override {
        CloseMahjongWindow();
        FlushClosedGumps();
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

TEST_F(MahjongHandler, ServerMessagesDriveTheModel) {
    const std::string name29(29, 'n');
    struct Case {
        const char* edge;
        std::function<void(MahjongGame&)> check;
    };
    const std::vector<Case> cases{
        {"a tile seen from board seat 0",
         [](MahjongGame& game) {
             // With rotation 0 the expected place fits (y, 650 - x): the tile sent at (100, 200)
             // shows at (200, 550), its direction goes from 1 to 2, and its height stays 3.
             game.SetViewRotation(0);
             EXPECT_EQ(Apply(game, 3, Tile(135)), PacketStatus::Handled);
             const MahjongTile& tile = *game.FindTile(135);
             EXPECT_EQ(tile.position, At(200, 550, 3));
             EXPECT_EQ(tile.direction, 2);
             EXPECT_EQ(tile.kind, 2);
             EXPECT_TRUE(tile.IsFaceUp());
         }},
        {"several tiles",
         [](MahjongGame& game) {
             // The count comes before the records. No rotation is set here, and a new game's view
             // leaves places as they were sent.
             EXPECT_EQ(Apply(game, 4, Wire().U16(2).Raw(Tile(0, 10, 20).bytes).Raw(Tile(1, 30, 40).bytes)),
                       PacketStatus::Handled);
             EXPECT_EQ(game.FindTile(0)->position, At(10, 20, 3));
             EXPECT_EQ(game.FindTile(1)->position, At(30, 40, 3));
         }},
        {"the table state passes the dice second first",
         [](MahjongGame& game) {
             game.SetViewRotation(0);
             EXPECT_EQ(
                 Apply(game, 5, Wire().U32(0x109).U8(3).U8(6).U8(2).U16(10).U16(20).U8(0).U16(100).U16(50)),
                 PacketStatus::Handled);
             // Of 0x109 only 9 is kept: the 0x100 bit is dropped.
             EXPECT_EQ(game.GetOptions(), 9);
             EXPECT_EQ(game.GetDice(), (std::array<uint8_t, 2>{6, 3}));
             EXPECT_EQ(game.Dealer().number, 2) << "the dealer's seat is never turned";
             EXPECT_EQ(game.Dealer().position, At(20, 640));
             EXPECT_EQ(game.Dealer().direction, 1);
             // The wall break turns with its own offset: 645 - 100 = 545, where the dealer's y is
             // 650 - 10 = 640.
             EXPECT_EQ(game.WallBreak().position, At(50, 545));
         }},
        {"the player's seat turns the view and is stored as seat 1",
         [&name29](MahjongGame& game) {
             // The tile and the other player's seat must come before the player's own seat, so
             // that the turn it causes has something to act on.
             EXPECT_EQ(Apply(game, 3, Tile(135)), PacketStatus::Handled);
             EXPECT_EQ(Apply(game, 1, Seat(8, 2, "West")), PacketStatus::Handled);
             // The name fills all 30 bytes of its field; the model keeps 29 characters.
             EXPECT_EQ(Apply(game, 1, Seat(PlayerSerial, 3, std::string(30, 'n'))), PacketStatus::Handled);
             EXPECT_EQ(game.ViewRotation(), 3);
             ASSERT_EQ(game.Seats().size(), 2u);
             EXPECT_EQ(game.Seats()[0]->seatNumber, 2) << "seats stored before keep their numbers";
             EXPECT_EQ(game.Seats()[1]->seatNumber, 1);
             EXPECT_EQ(game.Seats()[1]->name, name29);
             // Rotation 3 is a half turn from the starting view: (650 - 100, 640 - 200) = (550,
             // 440).
             EXPECT_EQ(game.FindTile(135)->position, At(550, 440, 3)) << "tiles turn along";
         }},
        {"all seats are numbered with the rotation the last record set",
         [](MahjongGame& game) {
             EXPECT_EQ(Apply(game, 1, Seat(9, 0, "Old")), PacketStatus::Handled);
             // The player's record comes second, yet the first seat must already be numbered by
             // it: board seat 0 seen from seat 2 is (0 - 2 + 1) modulo 4 = 3, and the player's own
             // is 1. The list also replaces the seat stored before.
             EXPECT_EQ(
                 Apply(game, 2,
                       Wire().U16(2).Raw(Seat(8, 0, "East").bytes).Raw(Seat(PlayerSerial, 2, "Me").bytes)),
                 PacketStatus::Handled);
             ASSERT_EQ(game.Seats().size(), 2u);
             EXPECT_EQ(game.Seats()[0]->seatNumber, 3);
             EXPECT_EQ(game.Seats()[1]->seatNumber, 1);
             EXPECT_EQ(game.FindLocalSeat()->name, "Me");
         }},
        {"no seats",
         [](MahjongGame& game) {
             EXPECT_EQ(Apply(game, 1, Seat(9, 0, "Old")), PacketStatus::Handled);
             // A count of zero is a valid list, and it empties the table's seats.
             EXPECT_EQ(Apply(game, 2, Wire().U16(0)), PacketStatus::Handled);
             EXPECT_TRUE(game.Seats().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // Each case gets a new game, so a rotation or seat set by one cannot change the numbers of
        // the next.
        MahjongGame game(TableSerial);
        c.check(game);
    }
}

// Whatever a hostile server sends, a refused message changes nothing at all.
TEST_F(MahjongHandler, BrokenMessagesAreRefusedWhole) {
    struct Case {
        const char* edge;
        uint16_t subcommand;
        Wire fields;
    };
    // Where a batch holds a bad record or too few, the first record is good. Code that applied
    // records while still reading would therefore leave a trace, such as tile 0 moved or a seat
    // replaced.
    const std::vector<Case> cases{
        {"tile 136 is past the tiles", 3, Tile(136)},
        {"a bad tile spoils the batch", 4, Wire().U16(2).Raw(Tile(0).bytes).Raw(Tile(200).bytes)},
        {"a tile lying in direction 4", 3, Tile(0, 100, 100, 4)},
        {"tile count past the packet", 4, Wire().U16(3).Raw(Tile(0).bytes)},
        {"tile count 65535", 4, Wire().U16(0xFFFF)},
        {"one tile cut short", 3, Wire().U8(0).U8(1)},
        {"seat count past the packet", 2, Wire().U16(2).Raw(Seat(8, 0, "East").bytes)},
        {"seat count 65535", 2, Wire().U16(0xFFFF)},
        {"seat number 4", 1, Seat(8, 4, "East")},
        {"a seat cut inside its name", 1, Wire().U32(8).U8(1).U8(0).U32(1).U32(2).Text("Na", 2)},
        {"the player at board seat 9 among good seats", 2,
         Wire().U16(2).Raw(Seat(8, 0, "East").bytes).Raw(Seat(PlayerSerial, 9, "Me").bytes)},
        {"table state cut", 5, Wire().U32(9).U8(3)},
        {"dealer at seat 7", 5, Wire().U32(9).U8(3).U8(6).U8(7).U16(10).U16(20).U8(0).U16(100).U16(50)},
        {"dealer in direction 9", 5, Wire().U32(9).U8(3).U8(6).U8(1).U16(10).U16(20).U8(9).U16(100).U16(50)},
        {"an unknown sub-command", 6, Wire().U32(1)},
        {"a request sent back", 0x17, Wire().Fill(15, 0)},
    };
    for (const Case& c : cases) {
        MahjongGame game(TableSerial);
        game.SetViewRotation(0);
        // Occupant 9 is not the player, so the view stays at rotation 0. The seat gives the
        // refused lists something to lose, and the snapshot must be taken after it.
        EXPECT_EQ(Apply(game, 1, Seat(9, 2, "Kept")), PacketStatus::Handled);
        const std::string before = Describe(game);
        EXPECT_EQ(Apply(game, c.subcommand, c.fields), PacketStatus::Malformed) << c.edge;
        EXPECT_EQ(Describe(game), before) << c.edge;
    }
}

TEST_F(MahjongHandler, TheServerOpensAndClosesTheTableAndOnlyItsOwnMessagesCount) {
    // Unlike Apply, this leaves the serial and sub-command for the handler itself to read, so the
    // choice of table is tested too.
    const auto feed = [](uint32_t serial, uint16_t subcommand, const Wire& fields) {
        return servertest::Feed(HandleMahjongPacket,
                                Framed(0xDA, Wire().U32(serial).U16(subcommand).Raw(fields.bytes)));
    };
    EXPECT_EQ(feed(TableSerial, 3, Tile(5)), PacketStatus::Handled) << "no table: ignored";
    EXPECT_EQ(feed(TableSerial, 0x19, Wire()), PacketStatus::Handled);
    ASSERT_NE(GetMahjongGame(), nullptr);
    // A message for another table also returns Handled, so only the tile's unchanged starting
    // place shows that it was ignored.
    EXPECT_EQ(feed(TableSerial + 1, 3, Tile(5)), PacketStatus::Handled);
    EXPECT_EQ(GetMahjongGame()->FindTile(5)->position, At(323, 323, 0)) << "another table's tile";
    EXPECT_EQ(feed(TableSerial, 3, Tile(5)), PacketStatus::Handled);
    EXPECT_EQ(GetMahjongGame()->FindTile(5)->position, At(100, 200, 3));
    // The sub-command takes two bytes and only one follows the serial.
    EXPECT_EQ(servertest::Feed(HandleMahjongPacket, Framed(0xDA, Wire().U32(TableSerial).U8(0))),
              PacketStatus::Malformed);
    EXPECT_EQ(feed(TableSerial, 0x1A, Wire()), PacketStatus::Handled);
    // The game is looked up only after the flush, once the closed window has been dealt with.
    FlushClosedGumps();
    EXPECT_EQ(GetMahjongGame(), nullptr);
}

} // namespace
