#pragma once

#include "ui/panel.h"

#include <cstdint>

// One edge strip of a framed panel: its art repeated along its length.
class PanelBorder : public Panel {
  public:
    explicit PanelBorder(Gump* parent);
    // Takes the art's size, with the length in place of the width (horizontal) or height (vertical),
    // and tiles the art along it from (0, 0).
    void SetRect(bool vertical, int32_t art, int32_t x, int32_t y, int32_t length);
};
