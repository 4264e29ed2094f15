#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>

class Button;
class DynamicObject;
class Thumb;
class WorldObject;

// The amount picker for splitting a stack: a slider and typed digits choose how many to lift. The
// stack is kept by handle, so one the server removes meanwhile is simply not lifted.
class StackGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::StackGump;
    static constexpr int32_t Art = 2140;

    StackGump(int32_t x, int32_t y, WorldObject* item);
    ~StackGump() override;

    void Redraw();
    // The OK action (Enter too): the window goes, then the chosen amount is lifted.
    virtual void Confirm();
    // Opened by a lift, it follows the pointer by its centre until the button is released.
    void FollowPointer();

    int32_t Amount() const { return amount_; }
    int32_t Maximum() const { return maximum_; }
    const std::string& AmountText() const { return text_; }
    Thumb* Slider() const { return slider_; }
    bool IsDragging() const { return dragging_; }

    void OnKey(int key) override;
    void OnScroll(int32_t position, int32_t range, Gump* source) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnKeyboardFocusLost() override;

  protected:
    void OnClosing() override;
    // A picker of something other than a stack: the amount starts at its largest.
    void SetMaximum(int32_t maximum);

  private:
    Weak<DynamicObject> item_;
    int32_t amount_ = 0;
    int32_t maximum_ = 1;
    std::string text_;
    bool edited_ = false;
    Thumb* slider_ = nullptr;
    Button* ok_ = nullptr;
    bool dragging_ = false;
    int32_t grabX_ = 0, grabY_ = 0;
};
