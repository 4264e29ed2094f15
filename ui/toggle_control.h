#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>

// A check box or radio: an art on the left, then 4 pixels, then a label, in one picture. It changes
// on release, wherever the pointer is then, and tells its parent; grouping radios is the parent's job.
class ToggleControl : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ToggleControl;

    // Art ids of 0 are none; the label is 8-bit text in an ASCII font and hue.
    ToggleControl(int32_t x, int32_t y, int32_t uncheckedArt, int32_t checkedArt, int32_t font, int32_t hue,
                  const char* label, bool checked, int32_t disabledUncheckedArt, int32_t disabledCheckedArt);

    bool IsChecked() const { return checked_ != 0; }
    void SetChecked(bool checked) {
        checked_ = checked ? 1 : 0;
        Redraw();
    }
    bool IsDisabled() const { return disabled_; }
    void SetDisabled(bool disabled) {
        disabled_ = disabled;
        Redraw();
    }
    void SetHoverArts(int32_t hoverArt, int32_t hoverCheckedArt) {
        hoverArt_ = hoverArt;
        hoverCheckedArt_ = hoverCheckedArt;
    }
    void Redraw();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;

  private:
    int32_t checkedArt_ = 0;
    int32_t disabledUncheckedArt_ = 0;
    int32_t disabledCheckedArt_ = 0;
    int32_t hoverArt_ = 0;
    int32_t hoverCheckedArt_ = 0;
    bool pressed_ = false;
    bool hovered_ = false;
    uint8_t checked_ = 0;
    bool disabled_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The picture copy of the controls that keep one picture: layer 0 copied keyed to the screen,
// children not drawn.
void DrawPictureCopy(const Gump& gump, Painter& painter);
// Whether the point lies inside layer 0's picture.
bool HitTestPicture(const Gump& gump, int32_t x, int32_t y);
