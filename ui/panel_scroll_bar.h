#pragma once

#include "ui/panel.h"

#include <cstdint>

// The vertical scroll bar of panels: an up arrow (arts 250 and 251 pressed), a down arrow (252 and
// 253), a thumb (254) on a track of art 256. The arrows fire at the press, then after five idle calls
// on every idle call until the release, and report to the parent panel's OnScrollBarStep; dragging
// the thumb reports to its OnScrollBarMoved. The arrows and the thumb are drawn by the bar itself.
class PanelScrollBar : public Panel {
  public:
    explicit PanelScrollBar(Gump* parent);

    // Takes the width of the track art; the down arrow goes to the bottom and the thumb's track runs
    // between the arrows.
    void SetRect(int32_t x, int32_t y, int32_t height);
    // The thumb for a position of a range (a range of 0 counts as 1).
    void SetPosition(int32_t position, int32_t range);
    int32_t ThumbTop() const { return thumbTop_; }
    Rect UpArrow() const;
    Rect DownArrow() const;
    Rect Thumb() const;

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  private:
    void Fire();

    int32_t thumbTop_ = 0;
    int32_t thumbMinimum_ = 0, thumbMaximum_ = 0;
    int32_t pressedArrow_ = -1; // 0 up, 1 down
    int32_t repeatCountdown_ = 0;
    bool draggingThumb_ = false;
    int32_t grabY_ = 0;
};
