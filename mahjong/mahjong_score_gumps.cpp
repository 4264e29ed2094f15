/*
 * Two steps of giving points away: a picker capped at the player's score hands its amount to the
 * table's BeginScoreDrag, and a chip carries an amount until a release turns the drop point into a
 * board side for SendGiveScore. Both look the table up with TheMahjongWindow when they need it, so
 * with no table they simply close and nothing is given.
 */
#include "mahjong/mahjong_score_gumps.h"

#include "mahjong/mahjong_board_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t PlatesPerChip = 3;

} // namespace

MahjongScoreAmountGump::MahjongScoreAmountGump(int32_t x, int32_t y, uint32_t score)
    : StackGump(x, y, nullptr) {
    SetTypeName("mahjong score amount gump");
    // The maximum is signed, so a larger score is capped at 2147483647 instead of turning negative
    // in the cast.
    SetMaximum(static_cast<int32_t>(std::min<uint32_t>(score, std::numeric_limits<int32_t>::max())));
}

void MahjongScoreAmountGump::Confirm() {
    const auto amount = static_cast<uint32_t>(std::max(Amount(), 0));
    if (MahjongBoardGump* table = TheMahjongWindow()) {
        table->BeginScoreDrag(amount);
    }
    ReleaseMouseCapture(this);
    Close();
}

MahjongScoreDragGump::MahjongScoreDragGump(int32_t x, int32_t y, uint32_t amount)
    : IconGump(x, y), amount_(amount) {
    SetTypeName("mahjong score drag gump");
    int32_t width = 0, height = 0;
    GetGumpArtSize(MahjongBoardGump::ScorePlateArt, &width, &height);
    // The width is rounded up to a multiple of 8: plates 21 wide take 63, and (63 + 7) / 8 * 8
    // gives 64. A width of 0 still gives 8.
    const int32_t total = std::max((PlatesPerChip * width + 7) / 8 * 8, 8);
    SetRowStride(total);
    SetBounds(x, y, total, std::max(height, 1));
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        for (int32_t plate = 0; plate < PlatesPerChip; ++plate) {
            DrawGumpArt(painter, Blit_CopyKeyed, MahjongBoardGump::ScorePlateArt, plate * width, 0);
        }
    }
}

void MahjongScoreDragGump::FollowPointer() {
    dragging_ = true;
    grabX_ = Width() / 2;
    grabY_ = Height() / 2;
    SetMouseCapture(this);
}

void MahjongScoreDragGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    dragging_ = true;
    grabX_ = x;
    grabY_ = y;
}

void MahjongScoreDragGump::OnMouseDrag(int32_t x, int32_t y) {
    if (dragging_) {
        // The grab point is never updated here, because x and y are relative to the chip, which
        // has just moved along.
        MoveBy(x - grabX_, y - grabY_, true);
    }
}

void MahjongScoreDragGump::OnLButtonUp(int32_t x, int32_t y) {
    dragging_ = false;
    ReleaseMouseCapture(this);
    MahjongBoardGump* table = TheMahjongWindow();
    if (table != nullptr && table->Game() != nullptr) {
        const Rect screen = ScreenRect();
        const Rect board = table->ScreenRect();
        // From chip to board coordinates: x 20 on a chip at 300 over a board at 100 gives 220. A
        // negative side sends nothing.
        const int32_t side = MahjongSideAt(screen.left + x - board.left, screen.top + y - board.top);
        if (side >= 0) {
            table->Game()->SendGiveScore(side, amount_);
        }
    }
    Close();
}

void MahjongScoreDragGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}
