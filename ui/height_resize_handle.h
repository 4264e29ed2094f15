#pragma once

#include "ui/button.h"

#include <cstdint>

// The handle at the foot of a window that only grows taller: pressed, it opens the frame that
// resizes its window, which follows the pointer from the window's bottom-right corner; the width
// stays, the height runs from minimumHeight down to 20 pixels above the game area's bottom edge.
class HeightResizeHandle : public Button {
  public:
    static constexpr int32_t Art = 2094;
    static constexpr int32_t HoverArt = 2095;

    HeightResizeHandle(int32_t x, int32_t y, int32_t minimumHeight);
    void OnLButtonDown(int32_t x, int32_t y) override;

  private:
    static constexpr int32_t BottomMargin = 20;
    int32_t minimumHeight_;
};
