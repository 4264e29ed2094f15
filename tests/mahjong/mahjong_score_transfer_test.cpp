/*
 * Follows a gift of points through the windows that carry it. A drag from the player's own score
 * plate opens the amount picker, confirming the picker puts a chip under the pointer, and dropping
 * the chip on another player's side sends the request. The tests call the mouse and key handlers
 * directly, so they must keep the global cursor position in step themselves. Closed windows are
 * flushed before the next check, and sent bytes are read back through the fixture.
 */
#include "display/cursor_state.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_score_gumps.h"
#include "tests/mahjong/mahjong_window_fixture.h"
#include "ui/mouse_capture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace mahjongtest;
using ScoreTransfer = MahjongWindowFixture;

constexpr int Enter = 13;

// Finds the first window of the given type in the gump list, or null. Closed windows are passed
// over, because they can stay in the list until they are flushed.
template <class Window> Window* Open() {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* window = dynamic_cast<Window*>(gump); window != nullptr && !window->IsClosed()) {
            return window;
        }
    }
    return nullptr;
}

void PointAt(int32_t x, int32_t y) {
    TheCursorState().imageX = x;
    TheCursorState().imageY = y;
}

// A point of the board (window coordinates) on a given side, or (-1, -1).
Point PointOnSide(int32_t side) {
    // Samples every fifth pixel, row by row from the top, so the point returned is the uppermost
    // sample on that side.
    for (int32_t y = 0; y < 670; y += 5) {
        for (int32_t x = 0; x < 670; x += 5) {
            if (MahjongSideAt(x, y) == side) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// The local seat is dereferenced unchecked, so the table must have been opened with a nonzero
// state. The seat is copied, changed and put back whole, which keeps its other fields.
MahjongBoardGump& WithOwnScore(MahjongBoardGump& window, uint32_t score) {
    MahjongSeat seat = *window.Game()->FindLocalSeat();
    seat.score = score;
    window.Game()->SetSeat(seat);
    return window;
}

// Press on the middle of the player's own score plate and move the pointer by (dx, dy).
void DragFromOwnPlate(MahjongBoardGump& window, int32_t dx, int32_t dy) {
    const Rect plate = window.OwnScorePlate();
    const int32_t x = (plate.left + plate.right) / 2;
    const int32_t y = (plate.top + plate.bottom) / 2;
    window.OnLButtonDown(x, y);
    // The cursor is kept in screen coordinates, while the window's handlers take coordinates
    // relative to the window. Both have to describe the same place, as the picker is centred from
    // the cursor.
    PointAt(window.Left() + x + dx, window.Top() + y + dy);
    window.OnMouseDrag(x + dx, y + dy);
}

TEST_F(ScoreTransfer, TheAmountPickerOpensPastFourPixelsForASeatedPlayerOnly) {
    MahjongBoardGump& unseated = OpenTable(0);
    DragFromOwnPlate(unseated, 10, 0);
    EXPECT_EQ(Open<MahjongScoreAmountGump>(), nullptr) << "no seat, no points to give";
    CloseMahjongWindow();
    FlushClosedGumps();

    MahjongBoardGump& window = WithOwnScore(OpenTable(2), 40);
    // The distance here is about 5.7 pixels, yet neither axis passes 4, so the limit applies to
    // each axis on its own. The later drag of 5 on one axis is enough.
    DragFromOwnPlate(window, 4, -4);
    EXPECT_EQ(Open<MahjongScoreAmountGump>(), nullptr) << "4 pixels are no drag";
    // Ends the first press, so the next drag is measured from a new starting point.
    window.OnLButtonUp(0, 0);
    DragFromOwnPlate(window, 0, 5);
    MahjongScoreAmountGump* picker = Open<MahjongScoreAmountGump>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Maximum(), 40);
    EXPECT_EQ(picker->Amount(), 40);
    EXPECT_TRUE(picker->IsDragging()) << "held by the pointer";
    EXPECT_EQ(MouseCaptureGump(), picker);
    int32_t px = 0, py = 0;
    GetCursorPointerPosition(px, py);
    EXPECT_EQ(picker->Left() + picker->Width() / 2, px) << "centred under the pointer";
    EXPECT_EQ(picker->Top() + picker->Height() / 2, py);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ScoreTransfer, TheChipGivesItsAmountToTheSideItIsDroppedOn) {
    MahjongBoardGump& window = WithOwnScore(OpenTable(2), 40);
    const Point left = PointOnSide(0);
    const Point own = PointOnSide(-1);
    // PointOnSide gives (-1, -1) when it finds nothing, and the drop would then test the wrong
    // place.
    ASSERT_GE(left.x, 0);

    struct Case {
        const char* edge;
        Point drop;
        std::vector<uint16_t> requests;
    };
    const std::vector<Case> cases = {
        {"on the left player's side", left, {0x0A}},
        {"anywhere else", own, {}},
    };
    for (const Case& c : cases) {
        DragFromOwnPlate(window, 0, 8);
        MahjongScoreAmountGump* picker = Open<MahjongScoreAmountGump>();
        ASSERT_NE(picker, nullptr) << c.edge;
        // The picker starts at the full 40. The first digit replaces that amount and the second is
        // appended, so the keys give 1 and then 15.
        picker->OnKey('1');
        picker->OnKey('5');
        picker->OnKey(Enter);
        FlushClosedGumps();
        EXPECT_EQ(Open<MahjongScoreAmountGump>(), nullptr) << c.edge << ": the picker goes";
        auto* chip = dynamic_cast<MahjongScoreDragGump*>(window.ScoreChip());
        ASSERT_NE(chip, nullptr) << c.edge;
        EXPECT_EQ(chip->Amount(), 15u);
        EXPECT_EQ(MouseCaptureGump(), chip) << "the chip follows the pointer";

        const int32_t screenX = window.Left() + c.drop.x;
        const int32_t screenY = window.Top() + c.drop.y;
        // The chip's handler takes a point relative to the chip, so the drop point goes from board
        // to screen and then to chip coordinates.
        chip->OnLButtonUp(screenX - chip->Left(), screenY - chip->Top());
        FlushClosedGumps();
        EXPECT_EQ(window.ScoreChip(), nullptr) << c.edge << ": the chip goes";
        EXPECT_EQ(SentRequests(), c.requests) << c.edge;
        if (!c.requests.empty()) {
            // The amount is the last field of the request, four bytes with the high byte first, so
            // 15 ends the packet as 0, 0, 0, 15.
            const std::vector<uint8_t> sent = Sent();
            ASSERT_GE(sent.size(), 4u);
            EXPECT_EQ(std::vector<uint8_t>(sent.end() - 4, sent.end()), (std::vector<uint8_t>{0, 0, 0, 15}))
                << "the chip's amount";
        }
        // The second case expects no requests at all, so the first case's bytes must go.
        ClearSent();
    }
}

TEST_F(ScoreTransfer, NothingIsCarriedForNoPointsOrARightClick) {
    MahjongBoardGump& window = WithOwnScore(OpenTable(2), 40);
    DragFromOwnPlate(window, 0, 8);
    MahjongScoreAmountGump* picker = Open<MahjongScoreAmountGump>();
    ASSERT_NE(picker, nullptr);
    picker->OnKey('0');
    EXPECT_EQ(picker->Amount(), 0);
    picker->Confirm();
    FlushClosedGumps();
    EXPECT_EQ(window.ScoreChip(), nullptr) << "no chip for 0 points";

    window.BeginScoreDrag(7);
    auto* chip = dynamic_cast<MahjongScoreDragGump*>(window.ScoreChip());
    ASSERT_NE(chip, nullptr);
    // A second start while a chip is out keeps the same window and only changes its amount, from 7
    // to 9.
    window.BeginScoreDrag(9);
    EXPECT_EQ(window.ScoreChip(), chip) << "one chip at a time";
    EXPECT_EQ(chip->Amount(), 9u);
    // A right click drops the chip without giving anything, as the empty send buffer shows below.
    chip->OnRButtonUp(0, 0);
    FlushClosedGumps();
    EXPECT_EQ(window.ScoreChip(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
