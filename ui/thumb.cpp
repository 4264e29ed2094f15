/*
 * Turns mouse drags into a position along a track and reports it to the parent. The minimum and
 * maximum coordinates bound the knob's top left corner, and across the track they are equal, so
 * one clamp both limits the travel and holds the knob on its line. A press stores the grab point,
 * drags move the knob and report, and the release ends the drag. Placing it from code goes through
 * PlaceOnTrack and reports nothing.
 */
#include "ui/thumb.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"

#include <algorithm>

namespace {

// minimum + (maximum - minimum + 1) x position / range, kept on the track; 64-bit, so that any
// position and range the callers pass stay exact.
int32_t PlaceOnTrack(int32_t minimum, int32_t maximum, int32_t position, int32_t range) {
    if (range == 0) {
        return minimum;
    }
    // With a track from 10 to 109, position 50 of 100 gives 10 + 100 * 50 / 100 = 60. Position 100
    // gives 110, which the clamp brings back to 109. Where the track is shorter than the knob, the
    // upper bound is raised to the minimum, since std::clamp needs ordered bounds.
    const int64_t place = int64_t{minimum} + (int64_t{maximum} - minimum + 1) * position / range;
    return static_cast<int32_t>(std::clamp<int64_t>(place, minimum, std::max(minimum, maximum)));
}

} // namespace

Thumb::Thumb(int32_t x, int32_t y, bool vertical, int32_t trackEnd, Gump* parent, int32_t art)
    : Gump(x, y, nullptr, 0, 0, 0), vertical_(vertical) {
    AddKind(GumpKind::Thumb);
    SetTypeName("Thumb gump");
    SetArtId(art);
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    SetBounds(x, y, width, height);
    if (vertical) {
        minX_ = maxX_ = x;
        minY_ = y;
        // The knob's own size comes off the end: a track from 20 to 200 with a knob 15 high lets
        // its top reach 185.
        maxY_ = trackEnd - height;
    } else {
        minY_ = maxY_ = y;
        minX_ = x;
        maxX_ = trackEnd - width;
    }
    // Linked at once so that its reports reach the parent; a creator that links it again changes nothing.
    if (parent != nullptr) {
        Link(parent);
    }
}

int32_t Thumb::Position() const {
    return vertical_ ? Top() - minY_ : Left() - minX_;
}

int32_t Thumb::Range() const {
    return vertical_ ? maxY_ - minY_ : maxX_ - minX_;
}

void Thumb::SetPosition(int32_t position, int32_t range) {
    if (vertical_) {
        SetBounds(Left(), PlaceOnTrack(minY_, maxY_, position, range), Width(), Height());
    } else {
        SetBounds(PlaceOnTrack(minX_, maxX_, position, range), Top(), Width(), Height());
    }
}

void Thumb::MoveTrackEndBy(int32_t change) {
    if (vertical_) {
        // The end never goes before the start, which also keeps the bounds of the clamp below in
        // order.
        maxY_ = std::max(minY_, maxY_ + change);
        SetBounds(Left(), std::clamp(Top(), minY_, maxY_), Width(), Height());
    } else {
        maxX_ = std::max(minX_, maxX_ + change);
        SetBounds(std::clamp(Left(), minX_, maxX_), Top(), Width(), Height());
    }
}

void Thumb::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    const int32_t art = hovered_ && hoverArt_ > 0 ? hoverArt_ : ArtId();
    DrawGumpArt(painter, Blit_CopyKeyed, art, screen.left + 1, screen.top);
}

// Its art is drawn one pixel right of its place: a press anywhere on what shows takes the thumb.
bool Thumb::HitTest(int32_t x, int32_t y) const {
    return !IsHitTestDisabled() && x >= 0 && y >= 0 && x <= Width() && y < Height();
}

void Thumb::OnLButtonDown(int32_t x, int32_t y) {
    dragging_ = true;
    grabX_ = x;
    grabY_ = y;
}

void Thumb::OnMouseDrag(int32_t x, int32_t y) {
    if (!dragging_) {
        return;
    }
    // The point is relative to the knob, so its distance from the grab point is the movement still
    // to make: with the left edge at 50, grabbed at 4 and now at 9, the knob goes to 55.
    const int32_t newX = std::clamp(Left() + (x - grabX_), minX_, std::max(minX_, maxX_));
    const int32_t newY = std::clamp(Top() + (y - grabY_), minY_, std::max(minY_, maxY_));
    MoveBy(newX - Left(), newY - Top(), true);
    if (Gump* parent = Parent()) {
        parent->OnScroll(Position(), Range(), this);
    }
}

void Thumb::OnLButtonUp(int32_t, int32_t) {
    // Cleared before the parent is told, so IsDragging is already false inside OnScrollEnd.
    dragging_ = false;
    ReleaseMouseCapture(this);
    if (Gump* parent = Parent()) {
        parent->OnScrollEnd(Position(), Range(), this);
    }
}

void Thumb::OnRButtonDown(int32_t x, int32_t y) {
    if (Gump* parent = Parent()) {
        parent->OnRButtonDown(x, y);
    }
}

void Thumb::OnRButtonUp(int32_t x, int32_t y) {
    if (Gump* parent = Parent()) {
        parent->OnRButtonUp(x, y);
    }
}

void Thumb::OnMouseHover(int32_t x, int32_t y) {
    hovered_ = true;
    Gump::OnMouseHover(x, y);
}

void Thumb::OnMouseLeave() {
    hovered_ = false;
}
