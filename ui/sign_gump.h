#pragma once

#include "ui/gump.h"

#include <cstdint>

class WorldObject;

// A sign's picture with its text written into the art's content area; it can be dragged by its
// opaque pixels and goes away on a right click.
class SignGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::SignGump;
    static constexpr int32_t TextFont = 1;
    static constexpr int32_t TextHue = 902;

    SignGump(int32_t x, int32_t y, int32_t art, const char* text, WorldObject* owner);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;

  private:
    bool dragging_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};
