#pragma once

#include "ui/gump.h"

#include <cstdint>

// The draggable knob of a slider or scroll bar. It moves only along its track and tells its parent
// where it is as a position in a range: OnScroll while dragged, OnScrollEnd on release.
class Thumb : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::Thumb;

    // The creator links it under parent; the track runs from (x, y) to trackEnd along its axis.
    Thumb(int32_t x, int32_t y, bool vertical, int32_t trackEnd, Gump* parent, int32_t art);

    void SetHoverArt(int32_t art) { hoverArt_ = art; }
    // Places the thumb for the position in the range; a range of 0 puts it at the track's start.
    void SetPosition(int32_t position, int32_t range);
    // The end of the track moves with the parent's size; the thumb stays on it.
    void MoveTrackEndBy(int32_t change);
    // The current position and range, as OnScroll reports them.
    int32_t Position() const;
    int32_t Range() const;
    bool IsVertical() const { return vertical_; }
    bool IsDragging() const { return dragging_; }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnMouseDrag(int32_t x, int32_t y) override;

  private:
    bool vertical_ = false;
    bool hovered_ = false;
    int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    int32_t hoverArt_ = 0;
    bool dragging_ = false;
    int32_t grabX_ = 0, grabY_ = 0;
};
