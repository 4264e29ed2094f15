#pragma once

#include "ui/gump.h"

// The minimap window (gump id 5010 or 5011). Only what the window list asks of it is here so far.
class RadarGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::RadarGump;
    RadarGump(int32_t x, int32_t y, int32_t gumpId);

    // Above 100 when the 5011 form is open.
    int32_t ZoomValue() const;
    void Tick();
    void BlinkPlayer();
};
