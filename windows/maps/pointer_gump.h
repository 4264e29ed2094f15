#pragma once

#include "ui/gump.h"

#include <cstdint>

// The arrow the server shows to lead the player toward a map location: at the location's place in
// the view, or at the view's edge when the location lies outside it, turned toward it from the player.
class PointerGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::PointerGump;
    static constexpr int32_t BaseArt = 4500;
    static constexpr uint16_t BlinkHue = 34;
    // The arrow blinks once in this many animation steps.
    static constexpr int32_t BlinkPeriod = 11;

    PointerGump(int32_t targetX, int32_t targetY, int32_t kind);
    ~PointerGump() override;

    static PointerGump* Open();

    void SetTarget(int32_t x, int32_t y) {
        targetX_ = x;
        targetY_ = y;
    }
    int32_t TargetX() const { return targetX_; }
    int32_t TargetY() const { return targetY_; }
    // The art shown last: the base art plus the direction, 0 to 7.
    int32_t ShownArt() const { return shownArt_; }
    bool BlinkedLastStep() const { return blinked_; }

    void Draw(Painter& painter) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void Animate() override;

  protected:
    void OnClosing() override;

  private:
    void Paint(int32_t art, bool blink);

    int32_t targetX_ = 0;
    int32_t targetY_ = 0;
    int32_t blinkCounter_ = 0;
    int32_t shownArt_ = BaseArt;
    bool blinked_ = false;
};

// The arrow's direction (0 to 7) for the step from the player to the target; 0 points up and right.
int32_t PointerArrowDirection(int32_t playerX, int32_t playerY, int32_t targetX, int32_t targetY);
