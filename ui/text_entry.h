#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>

// What a text entry's text is made of, and how its font measures and draws it: 8-bit text in an
// ASCII font, or UTF-16 text in a Unicode font.
struct AsciiEntryText {
    using Char = char;
    using String = std::string;
    static constexpr int32_t Capacity = 183;
};
struct UnicodeEntryText {
    using Char = char16_t;
    using String = std::u16string;
    static constexpr int32_t Capacity = 181;
};

enum class EntryMode : uint8_t { Text = 0, Number = 1, DropDown = 2 };

// The editing, clicking and drawing that the two text entries share; each entry class names its
// text and font kind. An entry takes keys only while it is the keyboard focus, and reports to its
// parent through the parent's child operations.
template <class Text> class TextEntry : public Gump {
  public:
    using Char = typename Text::Char;
    using String = typename Text::String;
    static constexpr int32_t Capacity = Text::Capacity;
    static constexpr int32_t NormalArt = 2443;
    static constexpr int32_t FocusedArt = 2444;
    static constexpr int32_t CaretHue = 902;

    // Sized from the background art (its height + 1); a width other than 0 replaces the art's and
    // draws the art as a three-piece bar.
    TextEntry(int32_t x, int32_t y, int32_t backgroundArt, int32_t alternateArt, EntryMode mode,
              int32_t maximum, int32_t font, int32_t width);
    // Explicitly sized, without background art.
    TextEntry(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode, int32_t maximum,
              int32_t font, bool threePiece);

    const String& GetText() const { return text_; }
    // The text cut to the maximum (a UTF-16 pair is never cut in half); the caret goes to its end and
    // the entry redraws.
    void SetText(const String& text);
    int32_t NumericValue() const { return value_; }
    // Redraws.
    void SetNumericValue(int32_t value);
    int32_t Caret() const { return caret_; }
    int32_t ScrollOffset() const { return scrollOffset_; }
    int32_t Maximum() const { return maximum_; }
    EntryMode Mode() const { return mode_; }
    bool IsFocused() const;

    void SetPassword(bool on) { password_ = on; }
    bool KeepsTypingSecret() const override { return password_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    void SetCentred(bool on) { centred_ = on; }
    void SetFocusable(bool on) { focusable_ = on; }
    void SetAlphanumericOnly(bool on) { alphanumericOnly_ = on; }
    void SetWrap(bool on) { wrap_ = on; }
    void SetNoScroll(bool on) { noScroll_ = on; }
    void SetHighlighted(bool on) { highlighted_ = on; }
    void SetArts(int32_t emptyTextArt, int32_t hoverArt, int32_t highlightedArt) {
        emptyTextArt_ = emptyTextArt;
        hoverArt_ = hoverArt;
        highlightedArt_ = highlightedArt;
    }
    bool IsHovered() const { return hovered_; }

    // Renders the picture again.
    virtual void Redraw();
    // Scrolls so that the caret shows.
    void EnsureCaretVisible();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnIdle() override;
    void OnKey(int key) override;
    void OnKeyboardFocusLost() override;

  protected:
    // Whether a typed character passes the entry's own filters (the glyph test and the length come
    // after).
    virtual bool AcceptsCharacter(Char character) const;
    // The text colour drawn with; the masked entry changes it while hovered or highlighted.
    virtual int32_t TextColour() const { return colour_; }
    // What a double click does besides telling the parent.
    virtual void OnDoubleClick() {}
    // The background art as the entry's state picks it.
    int32_t BackgroundArt() const;
    // Renders background, text and caret into layer 0.
    void RenderPicture();

    // The text as shown: '*' for each character of a password, the number in number mode.
    String ShownText() const;
    void RemoveBeforeCaret();
    void InsertAtCaret(const String& units);
    bool StillFits() const;
    int32_t CaretFromPoint(int32_t x, int32_t y) const;

    bool held_ = false;
    bool pressed_ = false;
    uint32_t pressTime_ = 0;
    int32_t clickCount_ = 0;
    bool focusable_ = true;
    bool password_ = false;
    bool readOnly_ = false;
    bool centred_ = false;
    bool alphanumericOnly_ = false;
    bool threePiece_ = false;
    bool clearBackground_ = false;
    bool wrap_ = false;
    bool noScroll_ = false;
    bool hovered_ = false;
    bool highlighted_ = false;
    int32_t emptyTextArt_ = 0;
    int32_t hoverArt_ = 0;
    int32_t highlightedArt_ = 0;
    uint8_t leftMargin_ = 3;
    uint8_t topMargin_ = 2;
    EntryMode mode_ = EntryMode::Text;
    int32_t value_ = 0;
    String text_;
    int32_t alternateArt_ = 0;
    int32_t maximum_ = 0;
    int32_t caret_ = 0;
    int32_t scrollOffset_ = 0;
    int32_t font_ = 0;
    // A hue number for the ASCII entry, a pixel colour for the Unicode entry.
    int32_t colour_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
};

extern template class TextEntry<AsciiEntryText>;
extern template class TextEntry<UnicodeEntryText>;
