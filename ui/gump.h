#pragma once

#include "shell/live_objects.h"

#include <cstdint>

// The base of every window and control. Only the operations the shell calls are here so far.
class Gump : public LiveObject {
public:
    ~Gump() override = default;

    Gump* Parent() const { return parent_; }
    void SetParent(Gump* parent) { parent_ = parent; }

    virtual void BringToFront() {}
    virtual void ClampToScreen() {}
    virtual void ChildChanged(Gump*) {}
    virtual void Key(int) {}

    virtual bool IsInputControl() const { return false; }
    virtual bool IsUnicodeInputControl() const { return false; }
    virtual bool IsOptionsGump() const { return false; }
    virtual bool IsContextHelpGump() const { return false; }
    // The options window's field that captures the next key for a binding.
    virtual Gump* KeyCaptureField() const { return nullptr; }

    // Position inside the parent (the screen for a top-level window), size and visibility.
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // A screen point in this window's own coordinates.
    void ScreenToLocal(int32_t& x, int32_t& y) const {
        for (const Gump* gump = this; gump != nullptr; gump = gump->parent_) {
            x -= gump->left_;
            y -= gump->top_;
        }
    }

    // Mouse operations, in local coordinates unless said otherwise.
    virtual void OnLButtonDown(int32_t, int32_t) {}
    virtual void OnLButtonUp(int32_t, int32_t) {}
    virtual void OnRButtonDown(int32_t, int32_t) {}
    virtual void OnRButtonUp(int32_t, int32_t) {}
    virtual void OnMouseDrag(int32_t, int32_t) {}
    virtual void OnMouseHover(int32_t, int32_t) {}
    virtual void OnMouseLeave() {}
    virtual void OnIdle() {}
    virtual bool HitTest(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The deepest child under a local point, or this window.
    virtual Gump* ChildAtPoint(int32_t, int32_t, Gump*) { return this; }

    virtual bool IsBarkGump() const { return false; }
    virtual bool IsObjectInfoBarkGump() const { return false; }
    virtual bool IsGenericGump() const { return false; }
    virtual bool IsContainerGump() const { return false; }

private:
    Gump* parent_ = nullptr;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
};
