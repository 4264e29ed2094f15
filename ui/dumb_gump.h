#pragma once

#include "ui/gump.h"

#include <cstdint>

// A passive picture that is never hit: a block of pixels, or in art mode a piece of world art. A
// click on it goes to whatever lies below.
class DumbGump : public Gump {
  public:
    // pixels (width x height) are copied in when given; the gump art is drawn over them unless -1.
    DumbGump(int32_t x, int32_t y, int32_t width, int32_t height, int32_t value, const uint16_t* pixels,
             int32_t art);

    int32_t Value() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }
    // In art mode the value is the world art id it shows.
    void SetArtMode(bool on) { artMode_ = on; }
    void SetTranslucent(bool on) { translucent_ = on; }
    Image16* Picture() { return LayerPicture(0); }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t, int32_t) const override { return false; }

  private:
    bool artMode_ = false;
    bool translucent_ = false;
    int32_t value_ = 0;
};
