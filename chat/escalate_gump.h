#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>

class Button;

// The escalation dialog of the staff help queue: a prompt and a text of at most 255 characters for
// the next level of the queue. OK sends the text and closes the page; Cancel keeps the page.
class EscalateGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::EscalateGump;
    static constexpr size_t TextLimit = 255;
    static constexpr int32_t OkId = 21;
    static constexpr int32_t CancelId = 20;
    static constexpr int32_t DialogWidth = 300;
    static constexpr int32_t DialogHeight = 300;

    explicit EscalateGump(int32_t code);

    const std::u16string& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    bool IsEditing() const { return editing_; }
    void OnControlCommand(int32_t id);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t, int32_t) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    void OnKeyboardFocusLost() override;

  private:
    int32_t code_ = 0;
    std::u16string text_;
    size_t caret_ = 0;
    bool editing_ = false;
    bool moving_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
};
