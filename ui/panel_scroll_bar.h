#pragma once

#include "ui/panel.h"

#include <cstdint>

class Button;
class Thumb;

// The vertical scroll bar of panels: an up arrow (arts 250 and 251 pressed, id 0), a down arrow (252
// and 253, id 1), both auto-repeating, and a thumb (254) on a track of art 256. The arrows report to
// the parent panel's OnScrollBarStep, dragging the thumb to its OnScrollBarMoved.
class PanelScrollBar : public Panel {
  public:
    explicit PanelScrollBar(Gump* parent);

    // Takes the width of the track art; the down arrow goes to the bottom and a new thumb's track
    // runs between the arrows, the thumb standing for the position last set.
    void SetRect(int32_t x, int32_t y, int32_t height);
    // The thumb for a position of a range (a range of 0 counts as 1).
    void SetPosition(int32_t position, int32_t range);
    int32_t ThumbTop() const;
    Button* UpArrow() const { return up_; }
    Button* DownArrow() const { return down_; }
    Thumb* ThumbGump() const { return thumb_; }

    void OnCommand(int32_t id) override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;
    // A press on the track works the arrow on the thumb's side until the release.
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t, int32_t) override {}
    void OnIdle() override;

  private:
    Button* up_ = nullptr;
    Button* down_ = nullptr;
    Thumb* thumb_ = nullptr;
    Button* pressedArrow_ = nullptr;
    bool pressed_ = false;
    int32_t position_ = 0;
    int32_t range_ = 1;
};
