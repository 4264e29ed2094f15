#include "ui/panel_scroll_bar.h"

#include "gfx/painter.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"
#include "ui/panel_tiling.h"

#include <algorithm>

namespace {

constexpr int32_t UpArt = 250, UpPressedArt = 251, DownArt = 252, DownPressedArt = 253;
constexpr int32_t ThumbArt = 254, TrackArt = 256;
constexpr int32_t RepeatDelay = 5;

Size ArtSize(int32_t art) {
    Size size;
    if (!GetGumpArtSize(art, &size.width, &size.height)) {
        return {};
    }
    return size;
}

} // namespace

PanelScrollBar::PanelScrollBar(Gump* parent) {
    SetTypeName("panel scroll bar");
    Link(parent);
}

Rect PanelScrollBar::UpArrow() const {
    return Rect::At({0, 0}, ArtSize(UpArt));
}

Rect PanelScrollBar::DownArrow() const {
    const Size size = ArtSize(DownArt);
    return Rect::At({0, Height() - size.height}, size);
}

Rect PanelScrollBar::Thumb() const {
    return Rect::At({0, thumbTop_}, ArtSize(ThumbArt));
}

void PanelScrollBar::SetRect(int32_t x, int32_t y, int32_t height) {
    SetBounds(x, y, std::max(ArtSize(TrackArt).width, 1), std::max(height, 1));
    SetRowStride((Width() + 7) & ~7);
    thumbMinimum_ = ArtSize(UpArt).height;
    thumbMaximum_ = std::max(Height() - ArtSize(DownArt).height - ArtSize(ThumbArt).height, thumbMinimum_);
    thumbTop_ = thumbMinimum_;
    if (Image16* picture = CreateLayerPicture(0)) {
        TileGumpArtVertical(*picture, TrackArt, 0, 0, Height());
    }
}

void PanelScrollBar::SetPosition(int32_t position, int32_t range) {
    const int64_t span = static_cast<int64_t>(thumbMaximum_) - thumbMinimum_ + 1;
    const int64_t top = thumbMinimum_ + span * position / std::max(range, 1);
    thumbTop_ = static_cast<int32_t>(std::clamp<int64_t>(top, thumbMinimum_, thumbMaximum_));
}

void PanelScrollBar::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    Panel::Draw(painter);
    const Rect screen = ScreenRect();
    DrawGumpArt(painter, Blit_CopyKeyed, pressedArrow_ == 0 ? UpPressedArt : UpArt, screen.left, screen.top);
    DrawGumpArt(painter, Blit_CopyKeyed, pressedArrow_ == 1 ? DownPressedArt : DownArt, screen.left,
                screen.top + DownArrow().top);
    // The thumb sits one pixel right of its place, as thumbs are drawn.
    DrawGumpArt(painter, Blit_CopyKeyed, ThumbArt, screen.left + 1, screen.top + thumbTop_);
}

void PanelScrollBar::Fire() {
    if (auto* parent = gump_cast<Panel>(Parent())) {
        parent->OnScrollBarStep(pressedArrow_, this);
    }
}

void PanelScrollBar::OnLButtonDown(int32_t x, int32_t y) {
    if (Thumb().Contains(x, y)) {
        draggingThumb_ = true;
        grabY_ = y - thumbTop_;
        return;
    }
    if (UpArrow().Contains(x, y)) {
        pressedArrow_ = 0;
    } else if (DownArrow().Contains(x, y)) {
        pressedArrow_ = 1;
    } else {
        // A press on the track works the arrow on the thumb's side.
        pressedArrow_ = y < thumbTop_ ? 0 : 1;
    }
    repeatCountdown_ = RepeatDelay;
    Fire();
}

void PanelScrollBar::OnIdle() {
    if (pressedArrow_ == -1) {
        return;
    }
    if (repeatCountdown_ > 0) {
        --repeatCountdown_;
        return;
    }
    Fire();
}

void PanelScrollBar::OnMouseDrag(int32_t, int32_t y) {
    if (!draggingThumb_) {
        return;
    }
    thumbTop_ = std::clamp(y - grabY_, thumbMinimum_, thumbMaximum_);
    if (auto* parent = gump_cast<Panel>(Parent())) {
        parent->OnScrollBarMoved(thumbTop_ - thumbMinimum_, thumbMaximum_ - thumbMinimum_, this);
    }
}

void PanelScrollBar::OnLButtonUp(int32_t, int32_t) {
    pressedArrow_ = -1;
    draggingThumb_ = false;
    ReleaseMouseCapture(this);
}
