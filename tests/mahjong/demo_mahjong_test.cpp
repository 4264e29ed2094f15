#include "core/hook_tables.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_handler.h"
#include "mahjong/mahjong_text_gump.h"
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
        ResetProcessState();
        InstallFixture::TearDown();
    }
    // The demo table's answers as the client takes them.
    static void Receive(const std::vector<std::vector<uint8_t>>& answers) {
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
    std::vector<uint8_t> move{0xDA, 0, 24, 0x40, 0x00, 0x20, 0x91, 0x00, 0x17, 0, 1,    1,
                              1,    1, 0,  190,  2,    0x7B, 0,    1,    0x2C, 1, 0x2C, 0};
    Receive(table.Answer(move, PlayerSerial, "Wanderer"));
    EXPECT_EQ(game->FindTile(0)->position, (MahjongPoint{300, 300, 0}));
    EXPECT_TRUE(game->FindTile(1)->IsFaceUp()) << "the next demo player discards";
}

// A request of the panel's as the client sends it: the table, the request and its fields.
std::vector<uint8_t> PanelRequest(uint8_t request, std::vector<uint8_t> fields) {
    std::vector<uint8_t> packet{0xDA, 0, 0, 0x40, 0x00, 0x20, 0x91, 0x00, request};
    packet.insert(packet.end(), fields.begin(), fields.end());
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

TEST_F(DemoMahjong, ThePanelsCommandsAndSecondOptionEachDoWhatTheirLabelsSay) {
    testkit::DemoMahjongTable table;
    Receive(table.Answer({0x06, 0x40, 0x00, 0x20, 0x91}, PlayerSerial, "Wanderer"));
    MahjongGame* game = GetMahjongGame();
    ASSERT_NE(game, nullptr);
    const auto scores = [game] {
        std::vector<uint32_t> all;
        for (const auto& seat : game->Seats()) {
            all.push_back(seat->GetScore());
        }
        return all;
    };

    // Points given to Ann (board seat 0) come back with "Reset scores".
    Receive(table.Answer(PanelRequest(0x0A, {0, 0, 0, 0, 30}), PlayerSerial, "Wanderer"));
    ASSERT_NE(scores(), (std::vector<uint32_t>{100, 100, 100}));
    Receive(table.Answer(PanelRequest(0x0D, {}), PlayerSerial, "Wanderer"));
    EXPECT_EQ(scores(), (std::vector<uint32_t>{100, 100, 100}));

    // "Pass dealer", then Bo's side: Bo (board seat 2) deals.
    Receive(table.Answer(PanelRequest(0x0F, {2}), PlayerSerial, "Wanderer"));
    EXPECT_EQ(game->Dealer().number, 2);

    // "Show a hand", then Ann's side: her thirteen tiles turn face up, Bo's stay hidden.
    Receive(table.Answer(PanelRequest(0x10, {0}), PlayerSerial, "Wanderer"));
    int annFaceUp = 0, boFaceUp = 0;
    for (const testkit::DemoMahjongTable::Tile& tile : table.Tiles()) {
        annFaceUp += tile.faceUp && tile.x == 0 ? 1 : 0;
        boFaceUp += tile.faceUp && tile.x == 635 ? 1 : 0;
    }
    EXPECT_EQ(annFaceUp, 13);
    EXPECT_EQ(boFaceUp, 0);

    // "Others wait" ticked: a move of the player's is taken and nobody discards.
    Receive(table.Answer(PanelRequest(0x11, {0, 0, 0, 2}), PlayerSerial, "Wanderer"));
    const std::vector<uint8_t> move{0xDA, 0, 24, 0x40, 0x00, 0x20, 0x91, 0x00, 0x17, 0, 1,    1,
                                    1,    1, 0,  190,  2,    0x7B, 0,    1,    0x2C, 1, 0x2C, 0};
    EXPECT_EQ(table.Answer(move, PlayerSerial, "Wanderer").size(), 1u) << "the move alone, no discard";
}

// The tiles the demo table deals and discards leave the message log in the cloth's middle
// uncovered, and the bands beside it where the score plates and seat names are drawn.
TEST_F(DemoMahjong, NoDealtOrDiscardedTileCoversTheLogOrTheScorePlates) {
    testkit::DemoMahjongTable table;
    Receive(table.Answer({0x06, 0x40, 0x00, 0x20, 0x91}, PlayerSerial, "Wanderer"));
    MahjongBoardGump* window = TheMahjongWindow();
    ASSERT_NE(window, nullptr);
    const MahjongTextGump& log = *window->Log();
    const MahjongRegion logArea{log.Left(), log.Top(), log.Left() + log.Width() - 1,
                                log.Top() + log.Height() - 1};
    // The plates and names lie between 152 and 171 pixels in from each edge, over the log's edge.
    constexpr int32_t Band = 152, BandEnd = MahjongBoardSize - 1 - Band;
    const struct {
        const char* what;
        MahjongRegion area;
    } kept[] = {{"the message log", logArea},
                {"the top plates", {Band, Band, BandEnd, Band + 19}},
                {"the bottom plates", {Band, BandEnd - 19, BandEnd, BandEnd}},
                {"the left plates", {Band, Band, Band + 19, BandEnd}},
                {"the right plates", {BandEnd - 19, Band, BandEnd, BandEnd}}};
    const auto check = [&](const char* when) {
        MahjongGame* game = GetMahjongGame();
        ASSERT_NE(game, nullptr);
        for (const auto& tile : game->Tiles()) {
            if (tile->number == 0) {
                continue; // the one the player moves
            }
            ASSERT_TRUE(PieceInsideRect(tile->position, tile->direction, MahjongTableRegions[13]));
            for (const auto& [what, area] : kept) {
                EXPECT_FALSE(PieceOverlapsRect(tile->position, tile->direction, area))
                    << when << ": tile " << int{tile->number} << " at (" << tile->position.x << ", "
                    << tile->position.y << ") covers " << what;
            }
        }
    };
    check("dealt");
    // Every move of the player's is answered by a discard, until both demo players' hands are out.
    for (int turn = 0; turn < 30; ++turn) {
        const uint8_t x = turn % 2 == 0 ? 0x2C : 0x2D;
        Receive(table.Answer({0xDA, 0, 24, 0x40, 0x00, 0x20, 0x91, 0x00, 0x17, 0, 1,    1,
                              1,    1, 0,  190,  2,    0x7B, 0,    1,    x,    1, 0x2C, 0},
                             PlayerSerial, "Wanderer"));
    }
    check("discarded");
}

} // namespace
