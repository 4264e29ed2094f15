/*
 * Shows the tiles, the dealer marker and the wall-break marker as small windows on the table and
 * turns mouse actions on them into requests. Each window and its model object point at each other;
 * whichever goes first clears the link, so the handlers test the model pointer before using it.
 * Changes in the model arrive through UpdateFromModel, which repaints the piece and, for a tile,
 * starts a slide that Draw advances. A drag moves only the window: the model keeps the old place
 * until the button is released and a request is made.
 */
#include "mahjong/mahjong_piece_gumps.h"

#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_text.h"

#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"

#include <algorithm>

namespace {

// The picture of a piece: the art turned by the quarter turns, in a picture as wide as the turned
// art rounded up to whole 8-pixel groups.
void PaintPiece(Gump& window, int32_t art, int32_t turn) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    // An odd number of quarter turns lays the art on its side, so its width and height change
    // places.
    if (turn % 2 == 1) {
        std::swap(width, height);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A turned width of 30 gives (30 + 7) / 8 * 8 = 32, and 32 itself stays 32. The window keeps
    // its place, which is why callers that move it do so separately.
    window.SetBounds(window.Left(), window.Top(), (width + 7) / 8 * 8, height);
    Image16* picture = window.CreateLayerPicture(0, (width + 7) / 8 * 8, height);
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    DrawGumpArtRotated(painter, Blit_CopyKeyed, art, 0, 0, turn);
}

// Brought to the front of the table's pieces, not of the whole desktop.
void RaiseAmongSiblings(Gump& window) {
    // The first child counts as the front one. Linking again to the same parent brings the window
    // there, and is skipped when it is there already.
    if (Gump* parent = window.Parent(); parent != nullptr && parent->FirstChild() != &window) {
        window.Link(parent);
    }
}

void RaiseWallBreakOf(Gump& window) {
    if (auto* board = gump_cast<MahjongBoardGump>(window.Parent())) {
        board->RaiseWallBreak();
    }
}

MahjongPoint WindowPlace(const Gump& window) {
    // A window knows only x and y, so the height starts at 0.
    return {static_cast<int16_t>(window.Left()), static_cast<int16_t>(window.Top()), 0};
}

} // namespace

MahjongTileGump::MahjongTileGump(MahjongGame& game, MahjongTile& tile)
    : IconGump(tile.position.x, tile.position.y), game_(&game), tile_(&tile) {
    SetTypeName("mahjong tile gump");
    tile.window = this;
    Repaint();
}

MahjongTileGump::~MahjongTileGump() {
    // The tile may outlive its window, so it must not keep a pointer to it. After DetachModel
    // there is no tile left to tell.
    if (tile_ != nullptr) {
        tile_->window = nullptr;
    }
}

void MahjongTileGump::DetachModel() {
    if (tile_ != nullptr) {
        tile_->window = nullptr;
    }
    // Both pointers are cleared before Close, so nothing that runs while closing, the destructor
    // included, reaches into a model that is going away.
    tile_ = nullptr;
    game_ = nullptr;
    Close();
}

void MahjongTileGump::Repaint() {
    if (tile_ == nullptr) {
        return;
    }
    // A face-up tile of kind 5 shows art 11345. Direction 1 is drawn unturned and direction 2 with
    // one quarter turn.
    shownArt_ = tile_->IsFaceUp() ? FaceDownArt + tile_->kind : FaceDownArt;
    shownTurn_ = Mod4(tile_->direction - 1);
    PaintPiece(*this, shownArt_, shownTurn_);
}

void MahjongTileGump::UpdateFromModel() {
    if (tile_ == nullptr) {
        return;
    }
    RaiseAmongSiblings(*this);
    Repaint();
    const MahjongPoint target = tile_->position;
    const bool away = target.x != Left() || target.y != Top();
    // A slide already heading for the same place is left to run. Restarting it on every update
    // would reset its clock and delay the arrival.
    const bool retarget =
        slide_.has_value() && (slide_->target.x != target.x || slide_->target.y != target.y);
    if ((away && !slide_.has_value()) || retarget) {
        // The new slide starts from where the window is now, so a tile sent elsewhere halfway
        // changes course without a jump.
        slide_ = Slide{Left(), Top(), target, CurrentTick()};
    }
    // The tile has just been raised over its siblings, so the wall break is raised after it to
    // stay on top.
    RaiseWallBreakOf(*this);
}

void MahjongTileGump::JumpTo(int32_t x, int32_t y) {
    // An unfinished slide would pull the window away again on the next draw. If the model already
    // holds the same place, a following UpdateFromModel starts no slide.
    slide_.reset();
    SetBounds(x, y, Width(), Height());
}

void MahjongTileGump::AdvanceSlide() {
    if (!slide_.has_value()) {
        return;
    }
    const uint32_t elapsed = ElapsedTicks(CurrentTick(), slide_->startTime);
    if (elapsed < SlideMs) {
        // The factor 0.001 turns milliseconds into a share of the whole slide and belongs to a
        // SlideMs of 1000; change them together. From 100 to 300, after 250 ms the share is 0.25
        // and the tile stands at 150.
        const double part = elapsed * 0.001;
        const auto along = [part](int32_t from, int32_t to) {
            return static_cast<int32_t>(from + (to - from) * part);
        };
        SetBounds(along(slide_->startX, slide_->target.x), along(slide_->startY, slide_->target.y), Width(),
                  Height());
        return;
    }
    // The end place is set exactly, free of the rounding in the steps before it.
    SetBounds(slide_->target.x, slide_->target.y, Width(), Height());
    slide_.reset();
}

void MahjongTileGump::Draw(Painter& painter) {
    // The place is worked out from elapsed time, so a slow frame rate makes the steps larger but
    // not the slide longer.
    AdvanceSlide();
    IconGump::Draw(painter);
}

bool MahjongTileGump::MayTouch() const {
    // The test uses the tile's place in the model, not the window's, so dragging the window about
    // does not change the answer.
    return tile_ != nullptr && game_ != nullptr && game_->LocalPlayerSeated() &&
           IsTileRestingPlaceValid(*game_, MahjongLocalViewSeat, tile_->direction, tile_->position,
                                   tile_->number);
}

void MahjongTileGump::OnLButtonDown(int32_t x, int32_t y) {
    if (!MayTouch()) {
        return;
    }
    IconGump::OnLButtonDown(x, y);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

void MahjongTileGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_ || !MayTouch() || (x == pressX_ && y == pressY_)) {
        return;
    }
    RaiseAmongSiblings(*this);
    // The player's hand takes over from a slide still under way.
    slide_.reset();
    // With the press at x 10 and the pointer now at 14, a window at 200 goes to 204. That brings
    // the pressed point back under the pointer for the next event.
    SetBounds(Left() + x - pressX_, Top() + y - pressY_, Width(), Height());
    MahjongPoint place = WindowPlace(*this);
    // A place that PlaceTile accepts is read back and shown, so the tile snaps during the drag.
    // Otherwise it stays with the pointer.
    if (PlaceTile(*game_, MahjongLocalViewSeat, tile_->direction, place, tile_->number)) {
        SetBounds(place.x, place.y, Width(), Height());
    }
}

void MahjongTileGump::OnLButtonUp(int32_t x, int32_t y) {
    pressed_ = false;
    IconGump::OnLButtonUp(x, y);
    ReleaseMouseCapture(this);
    if (!MayTouch()) {
        return;
    }
    MahjongPoint place = WindowPlace(*this);
    if (!PlaceTile(*game_, MahjongLocalViewSeat, tile_->direction, place, tile_->number)) {
        return;
    }
    SetBounds(place.x, place.y, Width(), Height());
    if (place.x != tile_->position.x || place.y != tile_->position.y) {
        game_->RequestMoveTile(tile_->number, place);
    } else {
        // Dropped where it lay, the tile needs no request, but touching it may have raised it, so
        // the stacking order is restored.
        game_->SortTiles();
    }
}

void MahjongTileGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    if (MayTouch()) {
        game_->RequestRotateTile(tile_->number);
    }
    // Done even when the tile may not be turned.
    RaiseAmongSiblings(*this);
}

void MahjongTileGump::Activate(int32_t, int32_t) {
    if (MayTouch()) {
        RaiseAmongSiblings(*this);
        game_->RequestFlipTile(tile_->number);
    }
}

MahjongDealerIndicatorGump::MahjongDealerIndicatorGump(MahjongGame& game, MahjongDealerMarker& marker)
    : IconGump(marker.position.x, marker.position.y), game_(&game), marker_(&marker) {
    SetTypeName("mahjong dealer indicator gump");
    marker.window = this;
    UpdateFromModel();
}

MahjongDealerIndicatorGump::~MahjongDealerIndicatorGump() {
    if (marker_ != nullptr) {
        marker_->window = nullptr;
    }
}

void MahjongDealerIndicatorGump::DetachModel() {
    if (marker_ != nullptr) {
        marker_->window = nullptr;
    }
    marker_ = nullptr;
    game_ = nullptr;
    Close();
}

void MahjongDealerIndicatorGump::UpdateFromModel() {
    if (marker_ == nullptr) {
        return;
    }
    // The place is set first because PaintPiece changes the size but keeps the left and top it
    // finds.
    SetBounds(marker_->position.x, marker_->position.y, Width(), Height());
    shownArt_ = BaseArt + marker_->number;
    PaintPiece(*this, shownArt_, Mod4(marker_->direction - 1));
    // Seat number 1 gets tooltip 1062710 and number 3 gets 1062712.
    SetTooltipId(FirstSeatTooltip + Mod4(marker_->number - 1));
}

void MahjongDealerIndicatorGump::JumpTo(int32_t x, int32_t y) {
    SetBounds(x, y, Width(), Height());
}

bool MahjongDealerIndicatorGump::Controls() const {
    return marker_ != nullptr && game_ != nullptr && game_->LocalPlayerControls();
}

// Reads the marker's direction, so Controls() must have been true just before the call.
MahjongPoint MahjongDealerIndicatorGump::SnappedPlace() const {
    MahjongPoint place = WindowPlace(*this);
    SnapAndClampPiece(marker_->direction, MahjongDealerWidth, MahjongDealerHeight, 1, 1, place);
    return place;
}

void MahjongDealerIndicatorGump::OnLButtonDown(int32_t x, int32_t y) {
    if (!Controls()) {
        return;
    }
    IconGump::OnLButtonDown(x, y);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

void MahjongDealerIndicatorGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_ || !Controls() || (x == pressX_ && y == pressY_)) {
        return;
    }
    RaiseAmongSiblings(*this);
    SetBounds(Left() + x - pressX_, Top() + y - pressY_, Width(), Height());
    // The snapped place is applied during the drag, so the marker steps over the cloth instead of
    // gliding.
    const MahjongPoint place = SnappedPlace();
    SetBounds(place.x, place.y, Width(), Height());
}

void MahjongDealerIndicatorGump::OnLButtonUp(int32_t x, int32_t y) {
    if (!Controls()) {
        return;
    }
    pressed_ = false;
    IconGump::OnLButtonUp(x, y);
    ReleaseMouseCapture(this);
    // Control is tested again after the base handler and the capture release, since the lines
    // below use the marker and the game.
    if (!Controls()) {
        return;
    }
    const MahjongPoint place = SnappedPlace();
    SetBounds(place.x, place.y, Width(), Height());
    if (place.x != marker_->position.x || place.y != marker_->position.y) {
        game_->RequestMoveDealer(place);
    } else {
        game_->SortTiles();
    }
}

void MahjongDealerIndicatorGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    if (Controls()) {
        game_->RequestRotateDealer();
    }
}

void MahjongDealerIndicatorGump::Activate(int32_t, int32_t) {
    if (Controls()) {
        game_->RequestPassDealer();
    }
}

MahjongWallBreakIndicatorGump::MahjongWallBreakIndicatorGump(MahjongGame& game,
                                                             MahjongWallBreakMarker& marker)
    : IconGump(marker.position.x, marker.position.y), game_(&game), marker_(&marker) {
    SetTypeName("mahjong wall break indicator gump");
    SetTooltipId(Tooltip);
    marker.window = this;
    UpdateFromModel();
}

MahjongWallBreakIndicatorGump::~MahjongWallBreakIndicatorGump() {
    if (marker_ != nullptr) {
        marker_->window = nullptr;
    }
}

void MahjongWallBreakIndicatorGump::DetachModel() {
    if (marker_ != nullptr) {
        marker_->window = nullptr;
    }
    marker_ = nullptr;
    game_ = nullptr;
    Close();
}

void MahjongWallBreakIndicatorGump::UpdateFromModel() {
    if (marker_ == nullptr) {
        return;
    }
    SetBounds(marker_->position.x, marker_->position.y, Width(), Height());
    PaintPiece(*this, Art, 0);
}

void MahjongWallBreakIndicatorGump::JumpTo(int32_t x, int32_t y) {
    SetBounds(x, y, Width(), Height());
}

bool MahjongWallBreakIndicatorGump::Controls() const {
    return marker_ != nullptr && game_ != nullptr && game_->LocalPlayerControls();
}

MahjongPoint MahjongWallBreakIndicatorGump::SnappedPlace() const {
    MahjongPoint place = WindowPlace(*this);
    // The marker is square and is painted unturned, so direction 0 is passed.
    SnapAndClampPiece(0, MahjongWallBreakSize, MahjongWallBreakSize, 1, 1, place);
    return place;
}

void MahjongWallBreakIndicatorGump::OnLButtonDown(int32_t x, int32_t y) {
    IconGump::OnLButtonDown(x, y);
    // The press is recorded without asking for control; OnMouseDrag and OnLButtonUp ask before
    // they move anything.
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

void MahjongWallBreakIndicatorGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_ || !Controls() || (x == pressX_ && y == pressY_)) {
        return;
    }
    RaiseAmongSiblings(*this);
    SetBounds(Left() + x - pressX_, Top() + y - pressY_, Width(), Height());
    const MahjongPoint place = SnappedPlace();
    SetBounds(place.x, place.y, Width(), Height());
}

void MahjongWallBreakIndicatorGump::OnLButtonUp(int32_t x, int32_t y) {
    pressed_ = false;
    IconGump::OnLButtonUp(x, y);
    ReleaseMouseCapture(this);
    if (!Controls()) {
        return;
    }
    const MahjongPoint place = SnappedPlace();
    SetBounds(place.x, place.y, Width(), Height());
    if (place.x != marker_->position.x || place.y != marker_->position.y) {
        game_->SendWallBreakMove(place);
    } else {
        // An unmoved marker sends nothing; sorting undoes the raising done by the drag.
        game_->SortTiles();
    }
}

void MahjongWallBreakIndicatorGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    RaiseAmongSiblings(*this);
}

void MahjongWallBreakIndicatorGump::Activate(int32_t, int32_t) {
    RaiseAmongSiblings(*this);
}

WideString MahjongDealerIndicatorGump::GetTooltipText(int32_t, int32_t) {
    return MahjongLocalisedText(TooltipId());
}

WideString MahjongWallBreakIndicatorGump::GetTooltipText(int32_t, int32_t) {
    return MahjongLocalisedText(TooltipId());
}
