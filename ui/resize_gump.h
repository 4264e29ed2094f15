#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <array>
#include <cstdint>

class DumbGump;

// The rubber band shown while a window is resized: four white lines of the proposed size, which
// follows the pointer. On release the owner hears the size through its Resize operation.
class ResizeGump : public Gump {
  public:
    // pressX and pressY: where the owner was pressed, in the band's coordinates; the first
    // proposed size.
    ResizeGump(int32_t x, int32_t y, int32_t currentWidth, int32_t currentHeight, int32_t minimumWidth,
               int32_t minimumHeight, int32_t maximumWidth, int32_t maximumHeight, Gump* owner,
               int32_t ownerFlag, int32_t pressX, int32_t pressY);

    // The proposed size, kept within the limits, the width made even.
    void SetSize(int32_t width, int32_t height);
    int32_t CurrentWidth() const { return currentWidth_; }
    int32_t CurrentHeight() const { return currentHeight_; }
    int32_t PreviousWidth() const { return previousWidth_; }
    int32_t PreviousHeight() const { return previousHeight_; }

    void SaveUnder(Painter& painter, const Bitmap16View& saveArea) override;
    void Draw(Painter& painter) override;
    bool HitTest(int32_t, int32_t) const override { return false; }
    void OnMouseHover(int32_t, int32_t) override {}
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;

  private:
    int32_t currentWidth_ = 0, currentHeight_ = 0;
    int32_t previousWidth_ = 0, previousHeight_ = 0;
    int32_t minimumWidth_ = 0, minimumHeight_ = 0;
    int32_t maximumWidth_ = 0, maximumHeight_ = 0;
    Weak<Gump> owner_;
    int32_t ownerFlag_ = 0;
    // Top, right, bottom, left.
    std::array<DumbGump*, 4> lines_{};
};
