/*
 * Builds a scroll bar from art pieces and turns its input into calls on the options window's
 * hooks. Arrow presses arrive through OnCommand and scroll positions through OnScroll, while a
 * press on the bar itself is lent to one arrow until release. The constructor makes only a
 * one-pixel picture, so SetRect must run before the bar has its real size.
 */
#include "ui/scroll_bar.h"

#include "core/call_hook.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/game_window_kinds.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"

namespace {

Size ArtSize(int32_t id) {
    Size size;
    GetGumpArtSize(id, &size.width, &size.height);
    return size;
}

// The arrows report their id to the bar's command operation.
void PassIdToBar(Gump* bar) {
    if (bar != nullptr) {
        bar->OnCommand(bar->buttonValue);
    }
}

} // namespace

ScrollBar::ScrollBar(Gump* parent) : Gump(0, 0, nullptr, 1, 1, 1) {
    SetRowStride(1);
    CreateLayerPicture(0);
    up_ = new Button(0, 0, ButtonType::AutoRepeat, 0, PassIdToBar, UpArt, UpPressedArt, 0);
    up_->SetId(0, true);
    up_->Link(this);
    down_ = new Button(0, 0, ButtonType::AutoRepeat, 0, PassIdToBar, DownArt, DownPressedArt, 0);
    down_->SetId(1, true);
    down_->Link(this);
    thumb_ = new Thumb(0, 0, true, 0, this, ThumbArt);
    Link(parent);
}

void ScrollBar::SetRect(int32_t x, int32_t y, int32_t height) {
    const int32_t width = ArtSize(TopArt).width;
    SetBounds(x, y, width, height);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        const int32_t bottom = height - ArtSize(BottomArt).height;
        painter.SetClip({0, 0, width, bottom});
        DrawGumpArt(painter, Blit_Copy, TopArt, 0, 0);
        const int32_t step = ArtSize(TrackArt).height;
        // A track art of height 0 would never advance the row, hence the step test. With caps 10
        // high and tiles 30 high in a bar of 100, tiles start at 10, 40 and 70, and the clip cuts
        // the last at 90.
        for (int32_t row = ArtSize(TopArt).height; step > 0 && row < bottom; row += step) {
            DrawGumpArt(painter, Blit_Copy, TrackArt, 0, row);
        }
        painter.SetClip({0, 0, width, height});
        DrawGumpArt(painter, Blit_Copy, BottomArt, 0, bottom);
    }
    down_->MoveTo(0, height - down_->Height(), false);
    // The thumb takes its travel limits at construction, so a new height needs a new thumb. The
    // position is not carried over, and a pointer taken earlier from ThumbGump no longer names the
    // bar's thumb.
    thumb_->Close();
    thumb_ = new Thumb(0, up_->Height(), true, height - down_->Height(), this, ThumbArt);
}

void ScrollBar::SetPosition(int32_t position, int32_t range) {
    thumb_->SetPosition(position, range == 0 ? 1 : range);
}

void ScrollBar::OnCommand(int32_t id) {
    CallHook(&GameWindowKinds::optionsScrollStep, id, this);
}

void ScrollBar::OnScroll(int32_t position, int32_t range, Gump*) {
    CallHook(&GameWindowKinds::optionsSetScrollFromBar, position, range, this);
}

void ScrollBar::OnLButtonDown(int32_t x, int32_t y) {
    pressedArrow_ = y < thumb_->Top() ? up_ : down_;
    // The arrow expects coordinates relative to itself, not to the bar.
    pressedArrow_->OnLButtonDown(x - pressedArrow_->Left(), y - pressedArrow_->Top());
    pressed_ = true;
}

void ScrollBar::OnIdle() {
    if (pressed_ && pressedArrow_ != nullptr) {
        pressedArrow_->OnIdle();
    }
}

void ScrollBar::OnLButtonUp(int32_t x, int32_t y) {
    pressed_ = false;
    ReleaseMouseCapture(this);
    if (pressedArrow_ != nullptr) {
        pressedArrow_->OnLButtonUp(x - pressedArrow_->Left(), y - pressedArrow_->Top());
    }
}
