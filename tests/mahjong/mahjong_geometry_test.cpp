/*
 * Pins down the numbers behind the mahjong table: piece sizes, table regions, the turn from the
 * shared board to a seat's view, seat lookup and where a tile may rest. Most tests run tables of
 * cases against a game made on the spot, with no window involved. The board is 670 pixels square,
 * and view rotation 1 leaves board and view the same, so the expected values for other rotations
 * can be worked out by hand. The placement tests first sweep the tiles into a corner, because a
 * new table's central pile would otherwise raise or block what they place.
 */
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_geometry.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lets the cases use plain integers. The values are narrowed to 16 bits, so they have to fit that
// range.
MahjongPoint At(int32_t x, int32_t y, int32_t z = 0) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
}

// Every tile but the ones a test places lies in a far corner, out of the way.
void ClearTheBoard(MahjongGame& game) {
    for (const auto& tile : game.Tiles()) {
        // The tile's number doubles as its level, so the swept tiles form one tall pile in which
        // no two share a place.
        game.SetTileState(tile->number, 0, At(0, 0, tile->number), 1, 0);
    }
}

// The pile is built from four groups of 34 tiles, one for each direction, and each group has 17
// tiles on either level. Tile 50 is in group 1 with remainder 16, so it has direction 1 and level
// 0; tile 51 has remainder 17 and lies on level 1.
TEST(MahjongModel, ANewTableHasItsTilesPiledFaceDownInTheCentre) {
    const MahjongGame game(77);
    ASSERT_EQ(game.Tiles().size(), 136u);
    EXPECT_EQ(game.ViewRotation(), 1);
    EXPECT_EQ(game.GetDice(), (std::array<uint8_t, 2>{1, 1}));
    for (const auto& tile : game.Tiles()) {
        const int32_t n = tile->number;
        EXPECT_EQ(tile->position, At(323, 323, (n % 34) < 17 ? 0 : 1)) << n;
        const std::array<uint8_t, 4> directions{3, 1, 0, 2};
        EXPECT_EQ(tile->direction, directions[static_cast<size_t>(n / 34)]) << n;
        EXPECT_FALSE(tile->IsFaceUp()) << n;
    }
}

// Sizes are given as in direction 1 and swap their sides in directions 0 and 2: a 20 x 30 tile
// becomes 30 x 20. Direction 4 does not exist and yields -1 for both sides rather than wrapping
// round to 0.
TEST(MahjongGeometry, PiecesLieAcrossInDirectionsZeroAndTwo) {
    struct Case {
        int32_t direction;
        MahjongPieceSize tile, dealer;
    };
    for (const Case& c : std::vector<Case>{{0, {30, 20}, {20, 40}},
                                           {1, {20, 30}, {40, 20}},
                                           {2, {30, 20}, {20, 40}},
                                           {3, {20, 30}, {40, 20}},
                                           {4, {-1, -1}, {-1, -1}}}) {
        EXPECT_EQ(GetTileSize(c.direction).width, c.tile.width) << c.direction;
        EXPECT_EQ(GetTileSize(c.direction).height, c.tile.height) << c.direction;
        EXPECT_EQ(GetPieceSize(c.direction, 40, 20).width, c.dealer.width) << c.direction;
        EXPECT_EQ(GetPieceSize(c.direction, 40, 20).height, c.dealer.height) << c.direction;
    }
}

// The first region that holds the point wins. The corner (10, 10) falls through the strips and
// sides to 13, the last one, and points off the board give MahjongNoRegion.
TEST(MahjongGeometry, RegionsAreFoundInTheirOrder) {
    struct Case {
        int32_t x, y;
        uint8_t region;
    };
    for (const Case& c : std::vector<Case>{{10, 300, 0},
                                           {300, 660, 1},
                                           {660, 300, 2},
                                           {300, 10, 3},
                                           {150, 300, 4},
                                           {300, 500, 5},
                                           {100, 300, 8},
                                           {300, 600, 9},
                                           {335, 335, 12},
                                           {10, 10, 13},
                                           {700, 700, MahjongNoRegion},
                                           {-1, 300, MahjongNoRegion}}) {
        EXPECT_EQ(FindTableRegionAt(c.x, c.y), c.region) << c.x << "," << c.y;
    }
}

// Board (x, y) in a board direction seen from every seat, as view place and direction.
TEST(MahjongGeometry, EachSeatSeesTheBoardTurnedToItsSide) {
    // Width and height are the piece's size in direction 1. The turn needs them because the place
    // is the piece's top left corner, and another corner becomes the top left after turning.
    struct Case {
        int32_t rotation;
        int32_t width, height;
        int32_t x, y, direction;
        int32_t viewX, viewY, viewDirection;
    };
    // From seat 0, board (x, y) becomes (y, 670 - width - x): a 20 x 30 piece at (100, 200) lands
    // at (200, 550). The 40 x 20 marker in direction 0 is only 20 wide as it lies, so (10, 20)
    // becomes (20, 640) and not (20, 620).
    const std::vector<Case> cases{
        {1, 20, 30, 100, 200, 1, 100, 200, 1}, {0, 20, 30, 100, 200, 1, 200, 550, 2},
        {2, 20, 30, 100, 200, 1, 440, 100, 0}, {3, 20, 30, 100, 200, 1, 550, 440, 3},
        {0, 40, 20, 10, 20, 0, 20, 640, 1},    {2, 40, 20, 10, 20, 0, 610, 10, 3},
        {3, 25, 25, 100, 50, 0, 545, 595, 2},
    };
    for (const Case& c : cases) {
        MahjongGame game(1);
        game.SetViewRotation(c.rotation);
        int32_t x = c.x, y = c.y, direction = c.direction;
        game.BoardToView(&x, &y, &direction, c.width, c.height);
        EXPECT_EQ((std::array<int32_t, 3>{x, y, direction}),
                  (std::array<int32_t, 3>{c.viewX, c.viewY, c.viewDirection}))
            << "rotation " << c.rotation << " size " << c.width;
        // Works on the values the first call left in place, so this is a true round trip and not a
        // second conversion of the input.
        game.ViewToBoard(&x, &y, &direction, c.width, c.height);
        EXPECT_EQ((std::array<int32_t, 3>{x, y, direction}), (std::array<int32_t, 3>{c.x, c.y, c.direction}))
            << "back, rotation " << c.rotation;
    }
}

TEST(MahjongGeometry, ViewAndBoardFramesAreInversesForEverySeatAndPiece) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) {
        MahjongGame game(1);
        game.SetViewRotation(rotation);
        for (const auto& size : std::vector<std::array<int32_t, 2>>{{20, 30}, {40, 20}, {25, 25}}) {
            for (int32_t direction = 0; direction < 4; ++direction) {
                // Place 640 lets the 40 wide piece reach 680, past the board's edge. The turn does
                // not clamp, so even that comes back exactly; clamping is left to the placement
                // functions.
                for (const int32_t place : {0, 5, 333, 640}) {
                    int32_t x = place, y = 640 - place, d = direction;
                    game.BoardToView(&x, &y, &d, size[0], size[1]);
                    game.ViewToBoard(&x, &y, &d, size[0], size[1]);
                    EXPECT_EQ((std::array<int32_t, 3>{x, y, d}),
                              (std::array<int32_t, 3>{place, 640 - place, direction}));
                }
            }
        }
    }
}

TEST(MahjongGeometry, SeatsTurnAsDirectionsWithANonNegativeRemainder) {
    struct Case {
        int32_t rotation, boardSeat, viewSeat;
    };
    // The view seat is (seat + 1 - rotation) modulo 4. For rotation 3 and seat 1 that is -1, which
    // the % of C++ would leave negative, and the expected answer is 3.
    for (const Case& c :
         std::vector<Case>{{3, 3, 1}, {3, 1, 3}, {3, 0, 2}, {0, 0, 1}, {0, 3, 0}, {2, 0, 3}, {1, 0, 0}}) {
        MahjongGame game(1);
        game.SetViewRotation(c.rotation);
        int32_t seat = c.boardSeat;
        // A seat turns as a direction does. The coordinates may be null when only the direction is
        // wanted, and the sizes then play no part.
        game.BoardToView(nullptr, nullptr, &seat, 0, 0);
        EXPECT_EQ(seat, c.viewSeat) << "rotation " << c.rotation << " seat " << c.boardSeat;
    }
}

// Turning the view rewrites the stored places of tiles and markers in the new view, while seat
// numbers keep their board meaning.
TEST(MahjongModel, TurningTheViewCarriesTilesAndMarkersButNotSeats) {
    MahjongGame game(1);
    game.SetTileState(5, 7, At(100, 200, 2), 1, MahjongFaceUp);
    game.SetDealerPosition(10, 20);
    game.SetDealerDirection(0);
    game.SetWallBreakPosition(100, 50);
    MahjongSeat seat;
    seat.serial = 9;
    seat.state = 1;
    seat.seatNumber = 2;
    game.AddSeat(seat);

    game.SetViewRotation(0);
    const MahjongTile& tile = *game.FindTile(5);
    // The level of 2 stays as it is, since only x, y and the direction turn.
    EXPECT_EQ(tile.position, At(200, 550, 2));
    EXPECT_EQ(tile.direction, 2);
    EXPECT_EQ(game.Dealer().position, At(20, 640));
    EXPECT_EQ(game.Dealer().direction, 1);
    // The wall break marker is 25 square: 670 - 25 - 100 = 545.
    EXPECT_EQ(game.WallBreak().position, At(50, 545));
    EXPECT_EQ(game.Seats().front()->seatNumber, 2);

    // Turning back must restore the places exactly, or they would creep a little with each change
    // of seat.
    game.SetViewRotation(1);
    EXPECT_EQ(game.FindTile(5)->position, At(100, 200, 2));
    EXPECT_EQ(game.Dealer().position, At(10, 20));
    EXPECT_EQ(game.WallBreak().position, At(100, 50));
}

// Only states 1 and 2 are used here as occupied. Lookup by serial ignores the state, while lookup
// by number and the search for the player skip seats that are not occupied.
TEST(MahjongModel, SeatsAreFoundByNumberSerialAndThePlayer) {
    ThePlayerSession().PlayerSerial = 5;
    MahjongGame game(1);
    const auto seat = [](uint32_t serial, uint8_t state, uint8_t number) {
        MahjongSeat made;
        made.serial = serial;
        made.state = state;
        made.seatNumber = number;
        return made;
    };
    EXPECT_EQ(game.FindLocalSeat(), nullptr);
    game.AddSeat(seat(5, 3, 1));
    game.AddSeat(seat(8, 2, 0));
    EXPECT_EQ(game.FindLocalSeat(), nullptr) << "state 3 is not occupied";
    EXPECT_EQ(game.FindSeatBySerial(5)->state, 3);
    EXPECT_EQ(game.FindSeatByNumber(1), nullptr);
    // AddSeat appends, but SetSeat replaces the seat with the same number, so the count stays at
    // two.
    game.SetSeat(seat(5, 2, 1));
    ASSERT_EQ(game.Seats().size(), 2u) << "the seat of that number is replaced";
    EXPECT_EQ(game.FindLocalSeat()->state, 2);
    EXPECT_FALSE(game.LocalPlayerControls());
    game.SetSeat(seat(5, 1, 1));
    EXPECT_TRUE(game.LocalPlayerControls());
    EXPECT_EQ(game.FindSeatByNumber(0)->serial, 8u);
    // A player serial of 0 means no player, so it must match no seat.
    ThePlayerSession().PlayerSerial = 0;
    EXPECT_EQ(game.FindLocalSeat(), nullptr);
    game.ClearSeats();
    EXPECT_TRUE(game.Seats().empty());
}

// Coordinates go down to a multiple of 5 and not to the nearest one: 304 becomes 300. They are
// then held so that the whole piece stays on the board, which for a 20 wide tile stops x at 670 -
// 20 = 650 and for the same tile lying down at 640.
TEST(MahjongPlacement, DroppedTilesSnapToTheGridAndStayOnTheBoard) {
    MahjongGame game(1);
    ClearTheBoard(game);
    struct Case {
        MahjongPoint dropped;
        int32_t direction;
        MahjongPoint placed;
    };
    for (const Case& c : std::vector<Case>{{At(667, 12), 1, At(650, 10)},
                                           {At(-3, 7), 1, At(0, 5)},
                                           {At(667, 662), 0, At(640, 650)},
                                           {At(301, 304), 2, At(300, 300)}}) {
        MahjongPoint position = c.dropped;
        SnapAndClampPiece(c.direction, 20, 30, 5, 5, position);
        EXPECT_EQ(position, c.placed) << c.dropped.x << "," << c.dropped.y;
    }
}

// The seat asking is number 1, whose strip is the bottom one. The other strips are closed to him
// and 35 pixels deep, so a tile at y 20 goes to y 35, the first free row.
TEST(MahjongPlacement, ATileInAnotherPlayersStripIsPushedToTheNearestFreeSide) {
    MahjongGame game(1);
    ClearTheBoard(game);
    MahjongPoint position = At(300, 20);
    EXPECT_EQ(ClassifyTilePlace(1, 1, position), MahjongRegionClass::ForeignStrip);
    ASSERT_TRUE(PlaceTile(game, 1, 1, position, 50));
    EXPECT_EQ(position, At(300, 35));
    // Beside the left strip the tile goes right of it.
    position = At(20, 300);
    ASSERT_TRUE(PlaceTile(game, 1, 0, position, 50));
    EXPECT_EQ(position, At(35, 300));
    // The player's own strip is open to him.
    position = At(300, 640);
    // The strip is judged by whose it is: a tile at y 640 stays where it was put because the
    // bottom strip is seat 1's own.
    ASSERT_TRUE(PlaceTile(game, 1, 1, position, 50));
    EXPECT_EQ(position, At(300, 640));
    EXPECT_EQ(ClassifyTilePlace(1, 1, position), MahjongRegionClass::OwnStrip);
}

TEST(MahjongPlacement, CornerSquaresBelongToNobody) {
    struct Case {
        MahjongPoint position;
        int32_t direction;
        bool allowed;
    };
    // A tile in a corner must fit there whole. Lying down at x 120 it ends at 149 and is allowed,
    // at 130 it ends at 159 and runs into the top strip. Upright on the left edge, y 120 and 125
    // differ in the same way. Off the corners, 333 is no multiple of 5, and a 20 wide tile at 660
    // would end past the board.
    for (const Case& c : std::vector<Case>{{At(120, 0), 0, true},
                                           {At(130, 0), 0, false},
                                           {At(0, 0), 1, true},
                                           {At(640, 640), 0, true},
                                           {At(0, 620), 1, true},
                                           {At(0, 120), 1, true},
                                           {At(0, 125), 1, false},
                                           {At(333, 300), 1, false},
                                           {At(660, 300), 1, false}}) {
        EXPECT_EQ(CanPlaceTileAt(1, c.direction, c.position), c.allowed)
            << c.position.x << "," << c.position.y;
    }
}

TEST(MahjongPlacement, OnlyTheTopTileOfAPileMayBeTaken) {
    MahjongGame game(1);
    ClearTheBoard(game);
    // Two tiles on one spot: 10 at the bottom and 11 on top of it.
    game.SetTileState(10, 0, At(300, 300, 0), 1, 0);
    game.SetTileState(11, 0, At(300, 300, 1), 1, 0);
    EXPECT_FALSE(IsTileRestingPlaceValid(game, 1, 1, At(300, 300, 0), 10));
    EXPECT_TRUE(IsTileRestingPlaceValid(game, 1, 1, At(300, 300, 1), 11));
    MahjongPoint third = At(302, 303);
    // The drop point snaps to (300, 300) first, and only then is the pile under it counted, which
    // gives level 2. The call changes just the position passed in: tile 12 does not join the pile,
    // so 11 is still the top tile below.
    ASSERT_TRUE(PlaceTile(game, 1, 1, third, 12));
    EXPECT_EQ(third, At(300, 300, 2));
    // A move needs both ends to hold. Tile 10 fails at its start because 11 covers it; the other
    // two fail at their goal, 202 being off the grid and y 10 lying in the top player's strip.
    EXPECT_TRUE(IsTileMoveValid(game, 1, 1, At(300, 300, 1), 1, At(200, 200, 0), 11));
    EXPECT_FALSE(IsTileMoveValid(game, 1, 1, At(300, 300, 0), 1, At(200, 200, 0), 10));
    EXPECT_FALSE(IsTileMoveValid(game, 1, 1, At(300, 300, 1), 1, At(202, 200, 0), 11));
    EXPECT_FALSE(IsTileMoveValid(game, 1, 1, At(300, 300, 1), 1, At(300, 10, 0), 11));
    // The tiles beside a pile do not raise a tile put next to it.
    EXPECT_EQ(GetStackHeight(game, 12, 1, At(320, 300)), 0);
}

} // namespace
