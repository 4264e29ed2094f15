#pragma once

#include "ui/gump.h"

#include <cstdint>

class Button;
class Thumb;

// The options window's vertical scroll bar: two auto-repeat arrows, a thumb between them, and a
// track whose press steps the way the thumb lies.
class ScrollBar : public Gump {
  public:
    static constexpr int32_t UpArt = 250, UpPressedArt = 251, DownArt = 252, DownPressedArt = 253;
    static constexpr int32_t ThumbArt = 254, BottomArt = 255, TrackArt = 256, TopArt = 257;

    // Links itself under the parent.
    explicit ScrollBar(Gump* parent);

    void SetRect(int32_t x, int32_t y, int32_t height);
    // A range of 0 counts as 1.
    void SetPosition(int32_t position, int32_t range);

    Button* UpArrow() const { return up_; }
    Button* DownArrow() const { return down_; }
    Thumb* ThumbGump() const { return thumb_; }

    void OnCommand(int32_t id) override;
    void OnScroll(int32_t position, int32_t range, Gump* sender) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnIdle() override;

  private:
    Button* up_ = nullptr;
    Button* down_ = nullptr;
    Thumb* thumb_ = nullptr;
    Button* pressedArrow_ = nullptr;
    bool pressed_ = false;
};
