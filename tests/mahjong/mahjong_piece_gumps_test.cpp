/*
 * Drives the windows of the tiles, the dealer and the wall break on an open table, and checks what
 * they show, where they lie and which requests they send. A change to the model gives a tile's
 * window a new target, and the window gets there as the fake clock moves on and AdvanceSlide runs.
 * Tests that drag or click a tile therefore first add 5000 to the clock and call AdvanceSlide, so
 * that it lies at its target. The number given to OpenTable decides what the player may touch.
 */
#include "mahjong/mahjong_piece_gumps.h"
#include "tests/mahjong/mahjong_window_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mahjongtest;
using MahjongPieces = MahjongWindowFixture;

TEST_F(MahjongPieces, ATileShowsItsFaceTurnedToItsDirection) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongGame& game = *window.Game();
    struct Case {
        uint8_t kind, flags, direction;
        int32_t art, turn, width, height;
    };
    // Face down, kind 7 shows art 11340 and so hides its kind; face up it shows 11340 + 7. The
    // turn is (direction + 3) modulo 4, so direction 0 gives 3. Directions 0 and 2 lay the tile on
    // its side, which swaps its sides before the width is rounded: 30 becomes 32, while an upright
    // 20 becomes 24.
    for (const Case& c : std::vector<Case>{{7, 0, 1, 11340, 0, 24, 30},
                                           {7, MahjongFaceUp, 1, 11347, 0, 24, 30},
                                           {7, MahjongFaceUp, 3, 11347, 2, 24, 30},
                                           {7, MahjongFaceUp, 0, 11347, 3, 32, 20},
                                           {7, MahjongFaceUp, 2, 11347, 1, 32, 20}}) {
        game.SetTileState(100, c.kind, At(300, 300), c.direction, c.flags);
        const MahjongTileGump& tile = TileWindow(game, 100);
        EXPECT_EQ(tile.ShownArt(), c.art) << int{c.direction};
        EXPECT_EQ(tile.ShownTurn(), c.turn) << int{c.direction};
        EXPECT_EQ(tile.Width(), c.width) << "rounded up to whole 8-pixel groups";
        EXPECT_EQ(tile.Height(), c.height);
    }
}

TEST_F(MahjongPieces, AServerMoveGlidesInOneSecondAndANewTargetStartsAfresh) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongGame& game = *window.Game();
    game.SetTileState(100, 0, At(100, 100), 1, 0);
    // Lets the first glide run out, so that the next one starts from a known place.
    FakeNow() += 5000;
    MahjongTileGump& tile = TileWindow(game, 100);
    tile.AdvanceSlide();
    ASSERT_EQ(tile.Left(), 100);

    game.SetTileState(100, 0, At(300, 100), 1, 0);
    struct Step {
        uint32_t after;
        int32_t x;
    };
    // The waits add up: 0, 500, 999 and 1000 ms. At 999 the place is 100 + 200 * 999 / 1000 =
    // 299.8, cut to 299, so the tile arrives only with the last millisecond.
    for (const Step& step : std::vector<Step>{{0, 100}, {500, 200}, {499, 299}, {1, 300}}) {
        FakeNow() += step.after;
        tile.AdvanceSlide();
        EXPECT_EQ(tile.Left(), step.x) << step.after;
    }
    EXPECT_FALSE(tile.IsSliding());

    game.SetTileState(100, 0, At(100, 100), 1, 0);
    FakeNow() += 500;
    tile.AdvanceSlide();
    EXPECT_EQ(tile.Left(), 200);
    // The tile is at (200, 100) when this target comes, and half a second takes it half way to
    // (200, 300). Had it started from the old target at x 100, Left would be 150.
    game.SetTileState(100, 0, At(200, 300), 1, 0);
    FakeNow() += 500;
    tile.AdvanceSlide();
    EXPECT_EQ(tile.Left(), 200);
    EXPECT_EQ(tile.Top(), 200) << "from where it was when the new target came";
}

TEST_F(MahjongPieces, TheTopTileIsDraggedFromLegalPlaceToLegalPlace) {
    MahjongBoardGump& window = OpenTable(2);
    MahjongGame& game = *window.Game();
    game.SetTileState(100, 0, At(300, 300), 1, 0);
    FakeNow() += 5000;
    MahjongTileGump& tile = TileWindow(game, 100);
    tile.AdvanceSlide();
    tile.OnLButtonDown(5, 5);
    // Towards the top player's strip: kept just below it.
    tile.OnMouseDrag(5, 5 - 283);
    EXPECT_EQ(tile.Left(), 300);
    EXPECT_EQ(tile.Top(), 35);
    // Mouse places count from the window where it now lies, so this asks for (302, 38). Both go
    // down to a multiple of 5; rounding to the nearest would make y 40.
    tile.OnMouseDrag(7, 5 + 3);
    EXPECT_EQ(tile.Left(), 300) << "snapped to the 5-pixel grid";
    EXPECT_EQ(tile.Top(), 35);
    // From (300, 35) this asks for (352, 135), and x goes down to 350.
    tile.OnMouseDrag(5 + 52, 5 + 100);
    EXPECT_EQ(tile.Left(), 350);
    EXPECT_EQ(tile.Top(), 135);
    tile.OnLButtonUp(5, 5);
    // Three moves make one request, because it is sent on release; the model takes the new place
    // without waiting for an answer.
    EXPECT_EQ(SentRequests(), std::vector<uint16_t>{0x17});
    EXPECT_EQ(game.FindTile(100)->position, At(350, 135));
}

TEST_F(MahjongPieces, AReleaseInPlaceRestacksAndSendsNothing) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongGame& game = *window.Game();
    game.SetTileState(100, 0, At(300, 300), 1, 0);
    FakeNow() += 5000;
    MahjongTileGump& tile = TileWindow(game, 100);
    tile.AdvanceSlide();
    // Linking tile 5's window to the board again disturbs the order of the children, so the check
    // below shows that the release put them back in order.
    TileWindow(game, 5).Link(&window);
    tile.OnLButtonDown(5, 5);
    tile.OnLButtonUp(5, 5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(window.FirstChild(), dynamic_cast<Gump*>(game.WallBreak().window))
        << "the windows were restacked";
}

// Who may do what with which piece.
TEST_F(MahjongPieces, OnlyASeatedPlayerTouchesTilesAndOnlyTheControllerTheMarkers) {
    struct Case {
        int32_t state;
        bool tiles;
        bool markers;
    };
    for (const Case& c : std::vector<Case>{{0, false, false}, {1, true, true}, {2, true, false}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        MahjongBoardGump& window = OpenTable(c.state);
        MahjongGame& game = *window.Game();
        game.SetTileState(100, 0, At(300, 300), 1, 0);
        game.SetTileState(101, 0, At(200, 200, 0), 1, 0);
        // Same place as tile 101 but one level higher, so 101 is covered and may not be touched in
        // any state.
        game.SetTileState(102, 0, At(200, 200, 1), 1, 0);
        game.SetDealerPosition(400, 400);
        FakeNow() += 5000;
        MahjongTileGump& tile = TileWindow(game, 100);
        tile.AdvanceSlide();
        EXPECT_EQ(tile.MayTouch(), c.tiles);
        EXPECT_FALSE(TileWindow(game, 101).MayTouch()) << "under another tile";

        // Right click turns, double click flips.
        tile.OnRButtonUp(1, 1);
        // The clock stands still between the two clicks, so they count as a double click. With the
        // right click that makes two requests; the covered tile 101 adds none.
        tile.OnLButtonDown(1, 1);
        tile.OnLButtonUp(1, 1);
        tile.OnLButtonDown(1, 1);
        tile.OnLButtonUp(1, 1);
        TileWindow(game, 101).OnRButtonUp(1, 1);
        const std::vector<uint16_t> tileRequests =
            c.tiles ? std::vector<uint16_t>{0x17, 0x17} : std::vector<uint16_t>{};
        EXPECT_EQ(SentRequests(), tileRequests);
        ClearSent();

        auto& dealer = *dynamic_cast<MahjongDealerIndicatorGump*>(game.Dealer().window);
        dealer.OnRButtonUp(1, 1);
        dealer.OnLButtonDown(1, 1);
        dealer.OnLButtonUp(1, 1);
        dealer.OnLButtonDown(1, 1);
        dealer.OnLButtonUp(1, 1);
        auto& wallBreak = *dynamic_cast<MahjongWallBreakIndicatorGump*>(game.WallBreak().window);
        // One drag of the wall break sends a single 0x15, while the dealer's turn and double click
        // each send 0x18.
        wallBreak.OnLButtonDown(1, 1);
        wallBreak.OnMouseDrag(51, 61);
        wallBreak.OnLButtonUp(51, 61);
        const std::vector<uint16_t> markerRequests =
            c.markers ? std::vector<uint16_t>{0x18, 0x18, 0x15} : std::vector<uint16_t>{};
        EXPECT_EQ(SentRequests(), markerRequests);
        // The next state needs a newly opened table, so this one is closed and flushed first.
        CloseMahjongWindow();
        FlushClosedGumps();
    }
}

TEST_F(MahjongPieces, TheDealerNamesItsSeatInItsTooltip) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongGame& game = *window.Game();
    // Tooltips count up from seat 1 and end with seat 0, so seat 0 has 1062710 + 3, while the art
    // number simply adds the seat to 11300.
    for (const auto& [seat, tooltip] :
         std::vector<std::pair<uint8_t, int32_t>>{{1, 1062710}, {2, 1062711}, {3, 1062712}, {0, 1062713}}) {
        game.SetDealer(seat);
        const auto& dealer = *dynamic_cast<MahjongDealerIndicatorGump*>(game.Dealer().window);
        EXPECT_EQ(dealer.TooltipId(), tooltip) << int{seat};
        EXPECT_EQ(dealer.ShownArt(), 11300 + seat);
    }
}

TEST_F(MahjongPieces, ADraggedDealerNeverLeavesTheBoard) {
    MahjongBoardGump& window = OpenTable(1);
    MahjongGame& game = *window.Game();
    game.SetDealerPosition(600, 600);
    game.SetDealerDirection(1);
    auto& dealer = *dynamic_cast<MahjongDealerIndicatorGump*>(game.Dealer().window);
    dealer.OnLButtonDown(1, 1);
    // A move of 100 each way would put the dealer at (700, 700); it is held at (630, 650), and
    // that held place is what the model stores on release.
    dealer.OnMouseDrag(101, 101);
    EXPECT_EQ(dealer.Left(), 630);
    EXPECT_EQ(dealer.Top(), 650);
    dealer.OnLButtonUp(101, 101);
    EXPECT_EQ(SentRequests(), std::vector<uint16_t>{0x18});
    EXPECT_EQ(game.Dealer().position, At(630, 650));
}

} // namespace
