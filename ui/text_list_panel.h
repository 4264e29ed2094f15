#pragma once

#include "ui/panel.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// One line of a list: its text in its colour, the characters from first to last marked (inclusive)
// in the mark colour, its measured height (at least 18) and a tag of up to three characters.
struct TextListLine {
    std::u16string text;
    int32_t colour = 0;
    int32_t markColour = 0;
    int32_t firstMarked = -1, lastMarked = -1;
    int32_t height = 0;
    std::u16string tag;
};

// A scrolling list of UTF-16 lines, the newest at the bottom, whose last line can serve as an input
// line with a caret; or, with hover highlighting, a list of selectable rows. Positions are in pixels.
class TextListPanel : public Panel {
  public:
    static constexpr int32_t InputLimit = 1023;

    // A background of 0 or more is an RGB555 colour, a negative one minus an interface-art id.
    TextListPanel(Gump* parent, bool wrap, bool hoverHighlight, int32_t maximumLines, int32_t id,
                  int32_t background);

    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void AddLine(std::u16string_view text, int32_t colour, int32_t markColour, int32_t firstMarked,
                 int32_t lastMarked, std::u16string_view tag = {});
    void SetLine(std::u16string_view text, int32_t colour, int32_t markColour, int32_t firstMarked,
                 int32_t lastMarked, std::u16string_view tag = {});
    void RemoveLine(std::u16string_view text);
    void Clear();
    void ScrollTo(int32_t position);
    void ScrollToFraction(int32_t position, int32_t range);
    void ScrollStep(bool down);
    void MoveCaretToEnd();
    // A text ending in "$" is stored without it and submitted as if Enter had been pressed.
    void SetLastLineText(std::u16string_view text);
    void AppendToLastLine(std::u16string_view text);
    std::u16string GetLastLineText() const;
    int32_t GetLastLineHeight() const;
    int32_t GetLastLineWidth() const;
    // The line under the pointer and its top, or null.
    const TextListLine* LineAtPointer(int32_t* top = nullptr) const;
    void Relayout();
    void Redraw();

    void OnKey(int key) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnKillFocus() override;

    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    const std::deque<TextListLine>& Lines() const { return lines_; } // oldest first
    int32_t ScrollRange() const { return range_; }
    int32_t ScrollPosition() const { return position_; }
    int32_t Caret() const { return caret_; }
    void SetCaret(int32_t caret) { caret_ = caret; }
    // A masked list shows every character of its lines as "*" (a password entry); the text it holds
    // and reports stays as typed.
    void SetMasked(bool masked);
    bool IsMasked() const { return masked_; }
    bool KeepsTypingSecret() const override { return masked_; }

    // The single-line width of a text in the list font.
    static int32_t MeasureWidth(const char16_t* text);

  private:
    int32_t Measure(const std::u16string& text) const;
    std::u16string Shown(const std::u16string& text) const;
    void TellParent();
    void RemeasureLastLine();
    void SubmitLastLine();
    void TakeLastLineText(std::u16string text);

    int32_t id_ = 0;
    bool wrap_ = false;
    bool hoverHighlight_ = false;
    int32_t maximumLines_ = 0;
    int32_t range_ = 0;
    int32_t position_ = 0;
    int32_t caret_ = -1;
    int32_t background_ = 0;
    bool masked_ = false;
    std::deque<TextListLine> lines_;
};

// A chat callback: "name: text" (either part may be missing) added to the list in the chat text
// colour with the user's language code as its tag.
void AppendNamedLine(TextListPanel* list, int32_t ignored, const char16_t* name, const char16_t* text);
