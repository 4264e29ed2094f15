/*
 * Turns presses on the arrows, the track and the thumb into reports to the parent panel. Arrow
 * commands come in through OnCommand and thumb moves through OnScroll; a press on the bare track
 * is handed to one arrow, which then gets the idle calls and the release too. The position and
 * range are kept here because SetRect replaces the thumb.
 */
#include "ui/panel_scroll_bar.h"

#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/mouse_capture.h"
#include "ui/panel_tiling.h"
#include "ui/thumb.h"

#include <algorithm>

namespace {

constexpr int32_t UpArt = 250, UpPressedArt = 251, DownArt = 252, DownPressedArt = 253;
constexpr int32_t ThumbArt = 254, TrackArt = 256;

int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return width;
}

// The arrows report their id to the bar's command operation.
void DispatchButtonCommand(Gump* bar) {
    if (bar != nullptr) {
        bar->OnCommand(bar->buttonValue);
    }
}

Button* MakeArrow(Gump* bar, int32_t id, int32_t art, int32_t pressedArt) {
    auto* arrow = new Button(0, 0, ButtonType::AutoRepeat, 0, DispatchButtonCommand, art, pressedArt, 0);
    arrow->SetId(id, true);
    arrow->Link(bar);
    return arrow;
}

} // namespace

PanelScrollBar::PanelScrollBar(Gump* parent) {
    SetTypeName("panel scroll bar");
    // The up arrow is made before the thumb, whose top is that arrow's height.
    up_ = MakeArrow(this, 0, UpArt, UpPressedArt);
    down_ = MakeArrow(this, 1, DownArt, DownPressedArt);
    thumb_ = new Thumb(0, up_->Height(), true, 0, this, ThumbArt);
    Link(parent);
}

int32_t PanelScrollBar::ThumbTop() const {
    return thumb_->Top();
}

void PanelScrollBar::SetRect(int32_t x, int32_t y, int32_t height) {
    SetBounds(x, y, std::max(ArtWidth(TrackArt), 1), std::max(height, 1));
    SetRowStride((Width() + 7) & ~7);
    if (Image16* picture = CreateLayerPicture(0)) {
        TileGumpArtVertical(*picture, TrackArt, 0, 0, Height());
    }
    down_->MoveTo(0, Height() - down_->Height(), false);
    // The new thumb's track ends at the down arrow's top: 180 in a bar 200 high with an arrow of
    // 20. A pointer taken from ThumbGump() earlier no longer names the bar's thumb.
    thumb_->Close();
    thumb_ = new Thumb(0, up_->Height(), true, Height() - down_->Height(), this, ThumbArt);
    // A bar laid out again still shows where its list stands.
    thumb_->SetPosition(position_, range_);
}

void PanelScrollBar::SetPosition(int32_t position, int32_t range) {
    position_ = position;
    // At least 1; the pair is stored for the next SetRect to restore.
    range_ = std::max(range, 1);
    thumb_->SetPosition(position_, range_);
}

void PanelScrollBar::OnCommand(int32_t id) {
    if (auto* parent = gump_cast<Panel>(Parent())) {
        parent->OnScrollBarStep(id, this);
    }
}

void PanelScrollBar::OnScroll(int32_t position, int32_t range, Gump*) {
    if (auto* parent = gump_cast<Panel>(Parent())) {
        parent->OnScrollBarMoved(position, range, this);
    }
}

void PanelScrollBar::OnLButtonDown(int32_t x, int32_t y) {
    // With the thumb's top at 40, a press at 39 works the up arrow and one at 40 the down arrow.
    pressedArrow_ = y < thumb_->Top() ? up_ : down_;
    pressed_ = true;
    pressedArrow_->OnLButtonDown(x - pressedArrow_->Left(), y - pressedArrow_->Top());
}

void PanelScrollBar::OnIdle() {
    // pressedArrow_ keeps its value after a release, so pressed_ decides whether idle calls go on.
    if (pressed_ && pressedArrow_ != nullptr) {
        pressedArrow_->OnIdle();
    }
}

void PanelScrollBar::OnLButtonUp(int32_t x, int32_t y) {
    pressed_ = false;
    ReleaseMouseCapture(this);
    if (pressedArrow_ != nullptr) {
        pressedArrow_->OnLButtonUp(x - pressedArrow_->Left(), y - pressedArrow_->Top());
    }
}
