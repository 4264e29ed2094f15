/*
 * Plays a short session at the demo mahjong table: the player uses the table, is seated and dealt
 * a hand, moves one tile and sees another player's tile turn up. Client packets go into the
 * table's Answer, and the answers go through HandleMahjongPacket into the game that GetMahjongGame
 * returns. The player serial is shared state, set before a test and cleared after it.
 */
#include "mahjong/mahjong_game.h"
#include "net/handlers/property_house_handlers.h"
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_mahjong.h"
#include "testkit/install_fixture.h"
#include "ui/gump_list.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x1001;

class DemoMahjong : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        OpenTableAsWritten();
        ThePlayerSession().PlayerSerial = PlayerSerial;
    }
    void TearDown() override {
        CloseMahjongWindow();
        FlushClosedGumps();
        ThePlayerSession().PlayerSerial = 0;
        InstallFixture::TearDown();
    }
    // The demo table's answers as the client takes them.
    static void Receive(const std::vector<std::vector<uint8_t>>& answers) {
        // Taken by value, because the length field is rewritten in place and the answers are
        // const.
        for (std::vector<uint8_t> packet : answers) {
            LengthFieldToHostOrder(packet.data());
            PacketReader reader(packet);
            EXPECT_EQ(HandleMahjongPacket(reader), PacketStatus::Handled);
        }
    }
};

TEST_F(DemoMahjong, UsingTheTableSeatsThePlayerAndDealsAndAMoveIsAnsweredWithADiscard) {
    testkit::DemoMahjongTable table;
    const std::vector<uint8_t> use{0x06, 0x40, 0x00, 0x20, 0x91};
    Receive(table.Answer(use, PlayerSerial, "Wanderer"));
    MahjongGame* game = GetMahjongGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->FindLocalSeat(), nullptr);
    EXPECT_TRUE(game->LocalPlayerControls());
    EXPECT_EQ(game->Seats().size(), 3u);
    EXPECT_EQ(game->GetDice(), (std::array<uint8_t, 2>{3, 4}));
    int faceUp = 0;
    for (const auto& tile : game->Tiles()) {
        faceUp += tile->IsFaceUp() ? 1 : 0;
        if (tile->IsFaceUp()) {
            EXPECT_EQ(tile->position.y, 635) << "the player's own hand lies in his strip";
        }
    }
    EXPECT_EQ(faceUp, 13);

    // The player's first tile goes to the middle of the cloth.
    const MahjongTile& first = *game->FindTile(0);
    ASSERT_TRUE(IsTileRestingPlaceValid(*game, 1, first.direction, first.position, 0));
    // 24 bytes, as the big-endian length in bytes 1-2 says. The tail holds two positions: 0, 190,
    // 2, 0x7B, 0 is (190, 635, 0), in the hand's row at y 635, and 1, 0x2C, 1, 0x2C, 0 is (300,
    // 300, 0), where the tile must end up.
    std::vector<uint8_t> move{0xDA, 0, 24, 0x40, 0x00, 0x20, 0x91, 0x00, 0x17, 0, 1,    1,
                              1,    1, 0,  190,  2,    0x7B, 0,    1,    0x2C, 1, 0x2C, 0};
    Receive(table.Answer(move, PlayerSerial, "Wanderer"));
    EXPECT_EQ(game->FindTile(0)->position, (MahjongPoint{300, 300, 0}));
    EXPECT_TRUE(game->FindTile(1)->IsFaceUp()) << "the next demo player discards";
}

} // namespace
