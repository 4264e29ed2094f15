#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>

class Button;
class HeightResizeHandle;
class Thumb;

// The escalation dialog of the staff help queue: a prompt and a text of at most 255 characters for
// the next level of the queue, on the parchment strip of the scroll windows. OK sends the text and
// closes the page; Cancel keeps the page. It can grow taller; the view scrolls with the caret.
class EscalateGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::EscalateGump;
    static constexpr size_t TextLimit = 255;
    static constexpr int32_t OkId = 21;
    static constexpr int32_t CancelId = 20;
    static constexpr int32_t MinimumHeight = 300;
    static constexpr int32_t FrameArt = 2080;
    static constexpr int32_t TopPieceArt = 2093;
    static constexpr int32_t BoxLeftArt = 92;
    static constexpr int32_t BoxMiddleArt = 93;
    static constexpr int32_t BoxRightArt = 94;
    static constexpr int32_t ThumbArt = 31;
    static constexpr uint16_t TextColour = 0x0860;
    static constexpr int32_t TextFont = 1;

    explicit EscalateGump(int32_t code);

    const std::u16string& Text() const { return text_; }
    size_t Caret() const { return caret_; }
    bool IsEditing() const { return editing_; }
    // Pixels the prompt, the box and the text are scrolled up, and how far they can be.
    int32_t ScrollOffset() const { return scroll_; }
    int32_t ScrollRange() const { return scrollRange_; }
    // Where the text box lies: its top and its left and right ends.
    int32_t BoxTop() const;
    int32_t BoxLeft() const { return BoxLeftX; }
    int32_t BoxRight() const { return Width() - BoxRightMargin; }
    void OnControlCommand(int32_t id);

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t, int32_t) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    void OnKeyboardFocusLost() override;
    void OnScroll(int32_t position, int32_t range, Gump* child) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;

  private:
    static constexpr int32_t BoxLeftX = 40;
    static constexpr int32_t BoxRightMargin = 45;
    void Layout();
    void Redraw();
    int32_t PromptHeight() const;
    int32_t TextTop() const;
    // The scroll range after the text or the size changed; the caret kept in view after typing.
    void UpdateScrollRange();
    void FollowCaret();
    void PlaceThumb();

    int32_t code_ = 0;
    std::u16string text_;
    size_t caret_ = 0;
    bool editing_ = false;
    bool moving_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    int32_t scroll_ = 0;
    int32_t scrollRange_ = 0;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
    Thumb* thumb_ = nullptr;
    HeightResizeHandle* resize_ = nullptr;
};
