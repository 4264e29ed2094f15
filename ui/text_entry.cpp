/*
 * Implements an editable text line, wrapped box or number field for ASCII and Unicode text, with
 * the font calls chosen by character type at compile time. Keys, clicks and setters change text_
 * or value_, caret_ and scrollOffset_; RenderPicture then paints background, text and caret into
 * layer 0, which Draw copies to the screen. A change to that state is therefore invisible until
 * Redraw runs. Edits by key are reported to the parent window, while SetText and SetNumericValue
 * do not notify it. caret_ and scrollOffset_ count code units, so a UTF-16 pair takes two.
 */
#include "ui/text_entry.h"

#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "resources/unicode_font_scope.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t ComboArrowArt = 2437;
constexpr int32_t PlainArrowArt = 5009;

// UTF-16 writes a character above U+FFFF as a high unit followed by a low one; the editing code
// uses these tests to keep both together.
bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Selects the entry's Unicode font for a scope and puts the previous one back after it.
// The font operations of each text kind. Vertical positions are the top of the text line.
struct AsciiFontOps {
    static int32_t CharWidth(int32_t font, char c) {
        // Where char is signed, a letter such as 0xE9 would be negative; the cast makes it 233
        // before the font sees it.
        return AsciiFont::CharWidth(font, static_cast<unsigned char>(c));
    }
    static bool HasGlyph(int32_t font, char c) {
        return AsciiFont::HasGlyph(font, static_cast<unsigned char>(c));
    }
    static void MeasureLine(int32_t font, int32_t& height, int32_t& baseline) {
        int32_t width = 0;
        // The sample has a capital and a descender, so the height does not depend on what the
        // entry holds and an empty entry still has a line height.
        AsciiFont::MeasureText(font, "Aq", &width, &height, &baseline);
    }
    static int32_t WrappedHeight(int32_t font, const std::string& text, int32_t width) {
        int32_t outWidth = 0, height = 0, baseline = 0;
        AsciiFont::MeasureTextWrapped(font, text.c_str(), width, &outWidth, &height, &baseline, 0);
        return height;
    }
    static void WrappedCharPos(int32_t font, int32_t n, const std::string& text, int32_t width, int32_t& x,
                               int32_t& y) {
        AsciiFont::GetWrappedCharPos(font, n, text.c_str(), width, &x, &y);
    }
    static void DrawLine(Painter& painter, int32_t font, int32_t colour, const std::string& text, int32_t x,
                         int32_t top) {
        int32_t height = 0, baseline = 0;
        MeasureLine(font, height, baseline);
        // This call places text by its baseline, so the baseline is added to the top that callers
        // pass in.
        AsciiFont::DrawText(painter, x, top + baseline, font, colour, text.c_str());
    }
    static void DrawWrapped(Painter& painter, int32_t font, int32_t colour, const std::string& text,
                            int32_t x, int32_t top, int32_t width) {
        AsciiFont::DrawTextWrapped(painter, x, top, font, colour, text.c_str(), width, 0, false);
    }
    // The unnamed parameter is the text colour: the ASCII caret has its own hue, while the Unicode
    // one takes the colour of the text.
    static void DrawCaret(Painter& painter, int32_t font, int32_t, int32_t x, int32_t top) {
        int32_t height = 0, baseline = 0;
        MeasureLine(font, height, baseline);
        AsciiFont::DrawText(painter, x, top + baseline + 2, font, TextEntry<AsciiEntryText>::CaretHue, "_");
    }
    static std::string Number(int32_t value) { return std::to_string(value); }
};

// Offers the same functions as AsciiFontOps, so the template compiles against either. The Unicode
// calls take no font argument, which is why each function that needs a font selects it through a
// scope object first.
struct UnicodeFontOps {
    static int32_t CharWidth(int32_t font, char16_t c) {
        const UnicodeFontScope scoped(font);
        return UnicodeCharWidth(c);
    }
    static bool HasGlyph(int32_t font, char16_t c) {
        const UnicodeFontScope scoped(font);
        return UnicodeFontHasGlyph(c);
    }
    static void MeasureLine(int32_t font, int32_t& height, int32_t& baseline) {
        const UnicodeFontScope scoped(font);
        int32_t width = 0, third = 0;
        MeasureUnicodeText(u"Aq", &width, &height, &third);
        // Unicode text is placed by its top, so there is no baseline to add.
        baseline = 0;
    }
    static int32_t WrappedHeight(int32_t font, const std::u16string& text, int32_t width) {
        const UnicodeFontScope scoped(font);
        int32_t outWidth = 0, height = 0, third = 0;
        MeasureUnicodeTextWrapped(text.c_str(), width, &outWidth, &height, &third);
        return height;
    }
    static void WrappedCharPos(int32_t font, int32_t n, const std::u16string& text, int32_t width, int32_t& x,
                               int32_t& y) {
        const UnicodeFontScope scoped(font);
        GetUnicodeWrappedCharPos(n, text.c_str(), width, &x, &y);
    }
    static void DrawLine(Painter& painter, int32_t font, int32_t colour, const std::u16string& text,
                         int32_t x, int32_t top) {
        const UnicodeFontScope scoped(font);
        DrawUnicodeText(painter, text.c_str(), x, top, static_cast<uint16_t>(colour));
    }
    static void DrawWrapped(Painter& painter, int32_t font, int32_t colour, const std::u16string& text,
                            int32_t x, int32_t top, int32_t width) {
        const UnicodeFontScope scoped(font);
        DrawUnicodeTextWrappedStyled(painter, width, text.c_str(), x, top, static_cast<uint16_t>(colour),
                                     false);
    }
    static void DrawCaret(Painter& painter, int32_t font, int32_t colour, int32_t x, int32_t top) {
        const UnicodeFontScope scoped(font);
        DrawUnicodeText(painter, u"_", x, top + 2, static_cast<uint16_t>(colour));
    }
    static std::u16string Number(int32_t value) {
        const std::string digits = std::to_string(value);
        // Digits and the minus sign have the same codes in ASCII and UTF-16, so widening them one
        // by one is a correct conversion.
        return {digits.begin(), digits.end()};
    }
};

// Left without a general definition, so an entry over another character type fails to compile
// until its font operations are named here.
template <class Char> struct FontOpsFor;
template <> struct FontOpsFor<char> { using Type = AsciiFontOps; };
template <> struct FontOpsFor<char16_t> { using Type = UnicodeFontOps; };

// Sums the widths of the half-open range from..to, trimmed to the text. A range that is empty or
// reversed gives 0, as when the caret stands before the scroll offset.
template <class String> int32_t WidthOf(int32_t font, const String& text, int32_t from, int32_t to) {
    using Ops = typename FontOpsFor<typename String::value_type>::Type;
    int32_t width = 0;
    for (int32_t i = std::max(from, 0); i < to && i < static_cast<int32_t>(text.size()); ++i) {
        width += Ops::CharWidth(font, text[static_cast<size_t>(i)]);
    }
    return width;
}

// How many characters from `from` fit in the width.
template <class String> int32_t FitCount(int32_t font, const String& text, int32_t from, int32_t width) {
    using Ops = typename FontOpsFor<typename String::value_type>::Type;
    int32_t sum = 0;
    int32_t count = 0;
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < text.size(); ++i, ++count) {
        sum += Ops::CharWidth(font, text[i]);
        // The character that crosses the limit is not counted: with characters 10 wide and a width
        // of 25, the third brings the sum to 30 and the count stays 2.
        if (sum > width) {
            break;
        }
    }
    return count;
}

// Compares plain ranges instead of calling isalnum, so the answer does not change with the locale
// and accented letters are refused.
bool IsAsciiLetterOrDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// Takes its size from the background art. A nonzero width replaces the art's own and switches to
// the three-piece bar, which RenderPicture draws through DrawBarOverSurface.
template <class Text>
TextEntry<Text>::TextEntry(int32_t x, int32_t y, int32_t backgroundArt, int32_t alternateArt, EntryMode mode,
                           int32_t maximum, int32_t font, int32_t width)
    : Gump(x, y, nullptr, 1, 0, 0), mode_(mode), alternateArt_(alternateArt), font_(font) {
    SetArtId(backgroundArt);
    int32_t artWidth = 0, artHeight = 0;
    GetGumpArtSize(backgroundArt, &artWidth, &artHeight);
    if (width != 0) {
        artWidth = width;
        threePiece_ = true;
    }
    SetBounds(x, y, artWidth, artHeight + 1);
    SetRowStride(artWidth);
    // The text buffer has a fixed size; a larger maximum would let it overflow.
    maximum_ = mode == EntryMode::Number ? maximum : std::clamp(maximum, 0, Capacity);
    // A number shows at least one digit, 0 itself being "0", so the caret starts behind one
    // character.
    if (mode == EntryMode::Number) {
        caret_ = 1;
    }
    // The layer is given no size here, so the bounds and the row stride are set before it is
    // created.
    CreateLayerPicture(0);
}

// Takes its size from the caller and sets clearBackground_, so RenderPicture draws no art behind
// the text.
template <class Text>
TextEntry<Text>::TextEntry(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                           int32_t maximum, int32_t font, bool threePiece)
    : Gump(x, y, nullptr, 1, width, height), threePiece_(threePiece), clearBackground_(true), mode_(mode),
      font_(font) {
    SetRowStride(width);
    // For a number the maximum is the largest value that can be typed; for text it is a length in
    // code units, limited by Capacity.
    maximum_ = mode == EntryMode::Number ? maximum : std::clamp(maximum, 0, Capacity);
    if (mode == EntryMode::Number) {
        caret_ = 1;
    }
    CreateLayerPicture(0);
}

// Asks the framework each time instead of keeping a flag here that would have to follow every
// change of focus.
template <class Text> bool TextEntry<Text>::IsFocused() const {
    return KeyboardFocusGump() == this;
}

// Replaces the text, cut to the maximum, and puts the caret at its end. Scrolling restarts at 0
// and EnsureCaretVisible then moves it forward, so a text too long for the entry shows its end.
template <class Text> void TextEntry<Text>::SetText(const String& text) {
    size_t length = std::min(text.size(), static_cast<size_t>(std::max(maximum_, 0)));
    if constexpr (std::is_same_v<Char, char16_t>) {
        // Cutting between the halves of a pair would keep a lone high half. With a maximum of 5
        // and a pair at units 5 and 6, four units stay.
        if (length > 0 && length < text.size() && IsHighSurrogate(text[length - 1])) {
            --length;
        }
    }
    text_ = text.substr(0, length);
    caret_ = static_cast<int32_t>(text_.size());
    scrollOffset_ = 0;
    EnsureCaretVisible();
    Redraw();
}

// In number mode the caret stays behind the last digit, because digits are added and removed at
// that end: 42 puts it at 2.
template <class Text> void TextEntry<Text>::SetNumericValue(int32_t value) {
    value_ = value;
    if (mode_ == EntryMode::Number) {
        caret_ = static_cast<int32_t>(ShownText().size());
    }
    Redraw();
}

// Gives the string that is drawn and measured, which is not the stored text for numbers and
// passwords.
template <class Text> typename TextEntry<Text>::String TextEntry<Text>::ShownText() const {
    using Ops = typename FontOpsFor<Char>::Type;
    if (mode_ == EntryMode::Number) {
        return Ops::Number(value_);
    }
    if (password_) {
        // One star per code unit keeps the length equal to that of text_, so caret_ and
        // scrollOffset_ index both strings alike.
        return String(text_.size(), Char('*'));
    }
    return text_;
}

// The first state that applies wins: highlighted, hovered, empty, then read-only or normal. An art
// of 0 means none was set for that state, and the next one is tried.
template <class Text> int32_t TextEntry<Text>::BackgroundArt() const {
    if (highlighted_ && highlightedArt_ != 0) {
        return highlightedArt_;
    }
    if (hovered_ && hoverArt_ != 0) {
        return hoverArt_;
    }
    if (text_.empty() && emptyTextArt_ != 0) {
        return emptyTextArt_;
    }
    return readOnly_ ? alternateArt_ : ArtId();
}

template <class Text> void TextEntry<Text>::Redraw() {
    RenderPicture();
}

// Rebuilds the whole layer from the current state. With focus the text starts at the left margin
// and has a caret; without it the text may be centred and carry a drop-down arrow.
template <class Text> void TextEntry<Text>::RenderPicture() {
    using Ops = typename FontOpsFor<Char>::Type;
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Wipes the last text and caret. Entries with clearBackground_ keep these zeros as their
    // background, and Draw's keyed copy leaves them see-through.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    const int32_t art = BackgroundArt();
    if (!clearBackground_) {
        if (threePiece_) {
            DrawBarOverSurface(art, *picture);
        } else {
            Painter background(picture->View());
            DrawGumpArt(background, Blit_CopyKeyed, art, 0, 0);
        }
    }
    const int32_t lm = leftMargin_, tm = topMargin_;
    Painter painter(picture->View());
    // Text stays between the margins; the caret may sit a little below the last text row.
    painter.SetClip({lm, 0, Width() - lm, Height()});
    const String shown = ShownText();
    const int32_t colour = TextColour();
    const bool focused = IsFocused();
    // The shown string can be shorter than the offset, and substr throws when its start lies past
    // the end.
    const int32_t start = std::min<int32_t>(scrollOffset_, static_cast<int32_t>(shown.size()));
    const String fromOffset = shown.substr(static_cast<size_t>(start));
    if (focused) {
        // Measured from the first visible character, so the caret lands where DrawLine puts the
        // text. A wrapped entry replaces both coordinates below.
        int32_t caretX = lm + WidthOf(font_, shown, start, caret_);
        int32_t caretTop = tm;
        // Wrapped text is drawn whole from its first character; the scroll offset applies to
        // single lines.
        if (wrap_ && mode_ != EntryMode::Number) {
            Ops::DrawWrapped(painter, font_, colour, shown, lm, tm, Width() - 2 * lm);
            int32_t x = 0, y = 0;
            Ops::WrappedCharPos(font_, caret_, shown, Width() - 2 * lm, x, y);
            caretX = lm + x;
            caretTop = tm + y;
        } else {
            Ops::DrawLine(painter, font_, colour, fromOffset, lm, tm);
        }
        Ops::DrawCaret(painter, font_, colour, caretX, caretTop);
        return;
    }
    const int32_t textWidth = WidthOf(font_, shown, 0, static_cast<int32_t>(shown.size()));
    if (centred_) {
        // With a width of 100 and margins of 5, a text 40 wide starts at 30. One 95 wide would
        // need 105, so it starts at the margin and is clipped on the right.
        const int32_t x = textWidth + 2 * lm < Width() ? (Width() - textWidth) / 2 : lm;
        Ops::DrawLine(painter, font_, colour, shown, x, tm);
        if (!readOnly_) {
            // A new painter does not carry the text clip, so the arrow may reach into the right
            // margin.
            Painter arrow(picture->View());
            if (ArtId() == 2445) {
                DrawGumpArt(arrow, Blit_CopyKeyed, ComboArrowArt, Width() - lm - 11, tm + 2);
            } else if (ArtId() == 2446) {
                DrawGumpArt(arrow, Blit_CopyKeyed, ComboArrowArt, Width() - lm - 15, tm + 2);
            } else {
                DrawGumpArt(arrow, Blit_CopyKeyed, PlainArrowArt, Width() - lm - 9, 1);
            }
        }
    } else if (wrap_ && mode_ != EntryMode::Number) {
        Ops::DrawWrapped(painter, font_, colour, shown, lm, tm, Width() - 2 * lm);
    } else {
        Ops::DrawLine(painter, font_, colour, fromOffset, lm, tm);
    }
}

// Scrolls a single line forward until the caret is in view. With a width of 112 there is room for
// 100: for twelve characters 10 wide and the caret at 12, ten fit, the overhang is 20, and the
// offset moves from 0 to 2. Scrolling back to the left is left to OnKey.
template <class Text> void TextEntry<Text>::EnsureCaretVisible() {
    if (noScroll_) {
        return;
    }
    const String shown = ShownText();
    const int32_t length = static_cast<int32_t>(shown.size());
    // Deleting can leave the offset past the end of the text, so it is brought back to the last
    // character, or to 0 when the text is empty.
    scrollOffset_ = std::clamp(scrollOffset_, 0, std::max(length - 1, 0));
    const int32_t fitting = FitCount(font_, shown, scrollOffset_, Width() - 12);
    if (caret_ <= scrollOffset_ + fitting) {
        return;
    }
    int32_t overhang = WidthOf(font_, shown, scrollOffset_ + fitting, caret_);
    using Ops = typename FontOpsFor<Char>::Type;
    // Stops at the last character, so the offset stays a valid index even when that character
    // alone is wider than the entry.
    while (overhang > 0 && scrollOffset_ < length - 1) {
        overhang -= Ops::CharWidth(font_, shown[static_cast<size_t>(scrollOffset_)]);
        ++scrollOffset_;
    }
}

// Converts through the unsigned type, since a negative char would otherwise widen to a huge code.
template <class Text> bool TextEntry<Text>::AcceptsCharacter(Char character) const {
    return !alphanumericOnly_ ||
           IsAsciiLetterOrDigit(static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(character)));
}

// Removes the character left of the caret and moves the caret back by its units. OnKey uses it for
// Delete too, after stepping over the character to be removed.
template <class Text> void TextEntry<Text>::RemoveBeforeCaret() {
    if (caret_ <= 0 || text_.empty()) {
        return;
    }
    // Comes before the pair test, which indexes text_ with the caret.
    caret_ = std::min<int32_t>(caret_, static_cast<int32_t>(text_.size()));
    int32_t count = 1;
    if constexpr (std::is_same_v<Char, char16_t>) {
        // A pair stands for one character and goes whole.
        if (caret_ >= 2 && IsLowSurrogate(text_[static_cast<size_t>(caret_ - 1)]) &&
            IsHighSurrogate(text_[static_cast<size_t>(caret_ - 2)])) {
            count = 2;
        }
    }
    text_.erase(static_cast<size_t>(caret_ - count), static_cast<size_t>(count));
    caret_ -= count;
}

// Leaves the caret behind the inserted units. The clamp matters because insert throws for a
// position past the end; the maximum length is checked by OnKey beforehand.
template <class Text> void TextEntry<Text>::InsertAtCaret(const String& units) {
    caret_ = std::clamp<int32_t>(caret_, 0, static_cast<int32_t>(text_.size()));
    text_.insert(static_cast<size_t>(caret_), units);
    caret_ += static_cast<int32_t>(units.size());
}

// Measures the text with an underscore added, so that room for the caret remains. Wrapped entries
// are limited by height and unscrolled ones by width: at a width of 100, a line of 93 fits and one
// of 94 does not. A scrolling line has no such limit.
template <class Text> bool TextEntry<Text>::StillFits() const {
    using Ops = typename FontOpsFor<Char>::Type;
    String withCaret = ShownText();
    withCaret.push_back(Char('_'));
    if (wrap_) {
        return Ops::WrappedHeight(font_, withCaret, Width() - 6) < Height();
    }
    if (noScroll_) {
        return WidthOf(font_, withCaret, 0, static_cast<int32_t>(withCaret.size())) < Width() - 6;
    }
    return true;
}

// Handles one key: editing and caret keys act here, while Tab, Enter and Escape go to the parent.
// What is left is treated as a typed character and must pass each test below. A read-only entry
// ignores all of them, including the three meant for the parent.
template <class Text> void TextEntry<Text>::OnKey(int key) {
    using Ops = typename FontOpsFor<Char>::Type;
    if (readOnly_) {
        return;
    }
    const int32_t length = static_cast<int32_t>(text_.size());
    // One step over a character, a UTF-16 pair counting as one.
    const auto stepWidth = [&](int32_t at, bool forward) {
        if constexpr (std::is_same_v<Char, char16_t>) {
            if (forward && at + 1 < length && IsHighSurrogate(text_[static_cast<size_t>(at)]) &&
                IsLowSurrogate(text_[static_cast<size_t>(at + 1)])) {
                return 2;
            }
            if (!forward && at >= 2 && IsLowSurrogate(text_[static_cast<size_t>(at - 1)]) &&
                IsHighSurrogate(text_[static_cast<size_t>(at - 2)])) {
                return 2;
            }
        }
        return 1;
    };
    switch (key) {
    case KeyBackspace:
    case KeyDelete:
        // Both keys drop the last digit of a number, 457 becoming 45; at 0 nothing happens and the
        // parent is not told.
        if (mode_ == EntryMode::Number) {
            if (value_ == 0) {
                return;
            }
            value_ /= 10;
            caret_ = static_cast<int32_t>(ShownText().size());
        } else {
            if (text_.empty()) {
                return;
            }
            if (key == KeyDelete) {
                if (caret_ >= length) {
                    return;
                }
                // Delete is a step right followed by a backspace: in "abc" with the caret at 1, it
                // moves to 2, "b" goes, and it is at 1 again.
                caret_ += stepWidth(caret_, true);
            }
            RemoveBeforeCaret();
            // Scrolls back 8 units at once, so that some text left of the caret comes into view
            // instead of one character per key.
            if (caret_ < scrollOffset_) {
                scrollOffset_ = std::max(scrollOffset_ - 8, 0);
            }
        }
        Redraw();
        // Told after the redraw, so the parent finds both value and picture up to date.
        if (Gump* parent = Parent()) {
            parent->OnChildChanged(this);
        }
        return;
    case KeyTab:
        if (Gump* parent = Parent()) {
            parent->OnTab();
        }
        return;
    case KeyEnter:
        if (Gump* parent = Parent()) {
            parent->OnEnter();
        }
        return;
    case KeyEscape:
        if (Gump* parent = Parent()) {
            parent->OnEscape();
        }
        return;
    case KeyEnd: {
        const int32_t end = static_cast<int32_t>(ShownText().size());
        if (caret_ != end) {
            caret_ = end;
            EnsureCaretVisible();
            Redraw();
        }
        return;
    }
    case KeyHome:
        // Home and the arrows work in text mode alone; a number's caret has to stay behind its
        // last digit.
        if (mode_ == EntryMode::Text) {
            caret_ = 0;
            scrollOffset_ = 0;
            Redraw();
        }
        return;
    case KeyLeft:
        if (mode_ == EntryMode::Text && caret_ > 0) {
            caret_ -= stepWidth(caret_, false);
            if (caret_ < scrollOffset_) {
                scrollOffset_ = std::max(scrollOffset_ - 8, 0);
            }
            Redraw();
        }
        return;
    case KeyRight:
        if (mode_ == EntryMode::Text && caret_ < length) {
            caret_ += stepWidth(caret_, true);
            EnsureCaretVisible();
            Redraw();
        }
        return;
    default:
        break;
    }
    // For char16_t these codes would pass the next test, which admits values up to 0xFFFF, so they
    // are turned away first.
    if (key >= 0xE000 && key <= 0xE0FF) {
        return;
    }
    // Drops control codes and whatever does not fit the character type, so the cast to Char below
    // loses nothing.
    if (key < 0x20 || key > std::numeric_limits<std::make_unsigned_t<Char>>::max()) {
        return;
    }
    if (mode_ == EntryMode::Number) {
        if (key < '0' || key > '9') {
            return;
        }
        // 64-bit, so that a large maximum is compared before anything wraps.
        const int64_t next = int64_t{value_} * 10 + (key - '0');
        // With a maximum of 500 and a value of 50, typing 1 would give 501 and is refused, while
        // typing 0 gives 500 and is taken.
        if (next > maximum_) {
            return;
        }
        value_ = static_cast<int32_t>(next);
        caret_ = static_cast<int32_t>(ShownText().size());
        Redraw();
        if (Gump* parent = Parent()) {
            parent->OnChildChanged(this);
        }
        return;
    }
    const Char character = static_cast<Char>(key);
    if constexpr (std::is_same_v<Char, char16_t>) {
        // A character beyond the fonts' plane arrives as two halves and no font draws it: both
        // halves are refused, so a pair is never kept in part.
        if (IsSurrogate(character)) {
            return;
        }
    }
    if (!Ops::HasGlyph(font_, character) || !AcceptsCharacter(character) || length >= maximum_) {
        return;
    }
    // Kept for the undo below, since both the insertion and EnsureCaretVisible may change them.
    const int32_t caretBefore = caret_, offsetBefore = scrollOffset_;
    InsertAtCaret(String(1, character));
    EnsureCaretVisible();
    // Whether a character fits is known after it is inserted and measured. If it does not, the one
    // unit added is erased and caret and offset return; nothing was redrawn yet, so the picture
    // still matches.
    if ((wrap_ || noScroll_) && !StillFits()) {
        text_.erase(static_cast<size_t>(caretBefore), 1);
        caret_ = caretBefore;
        scrollOffset_ = offsetBefore;
        return;
    }
    Redraw();
    if (Gump* parent = Parent()) {
        parent->OnChildChanged(this);
    }
}

// Turns a point inside the entry into a caret position. On a single line it counts the whole
// characters left of the pointer from the scroll offset on: 10 wide each, x = 26 leaves room for
// 25, so the caret goes two past the offset.
template <class Text> int32_t TextEntry<Text>::CaretFromPoint(int32_t x, int32_t y) const {
    using Ops = typename FontOpsFor<Char>::Type;
    const String shown = ShownText();
    const int32_t length = static_cast<int32_t>(shown.size());
    if (!wrap_) {
        const int32_t start = std::min(scrollOffset_, length);
        return std::min(start + FitCount(font_, shown, start, x - 1), length);
    }
    // The last character whose place lies on the pointer's line and not right of it.
    const int32_t wrapWidth = Width() - 2 * leftMargin_;
    int32_t best = 0;
    // Starts below any real line, so the first line at or above the pointer is taken. A pointer
    // above the text matches none and gives position 0.
    int32_t pointerLine = std::numeric_limits<int32_t>::min();
    // Runs up to and including length, because the caret may also stand behind the last character.
    for (int32_t n = 0; n <= length; ++n) {
        int32_t cx = 0, cy = 0;
        Ops::WrappedCharPos(font_, n, shown, wrapWidth, cx, cy);
        if (cy + topMargin_ <= y && cy >= pointerLine) {
            if (cy > pointerLine) {
                pointerLine = cy;
                // The first position of a lower line is taken at once, so a click left of that
                // line still lands at its start.
                best = n;
            }
            if (cx <= x - 1 - leftMargin_) {
                best = n;
            }
        }
    }
    return best;
}

// The parent comes forward and hears of the click first; then the entry takes the focus or asks
// for its drop-down list, and the press is counted towards a double click.
template <class Text> void TextEntry<Text>::OnLButtonDown(int32_t x, int32_t y) {
    if (Gump* parent = Parent()) {
        parent->BringToFront(false);
        parent->OnChildClicked(this);
    }
    // The parent's click handler may have closed this entry, which must then not take the focus.
    if (IsClosed()) {
        return;
    }
    if (focusable_ && !readOnly_ && mode_ != EntryMode::DropDown) {
        // Focus moves before the redraw, because RenderPicture asks IsFocused whether to draw the
        // caret.
        ClearKeyboardFocus();
        SetKeyboardFocus(this);
        if (ArtId() == NormalArt) {
            SetArtId(FocusedArt);
        }
        caret_ = mode_ == EntryMode::Number ? static_cast<int32_t>(ShownText().size()) : CaretFromPoint(x, y);
        Redraw();
    }
    if (mode_ == EntryMode::DropDown && !readOnly_) {
        if (Gump* parent = Parent()) {
            parent->OnDropDown(this);
        }
    }
    pressed_ = true;
    // The first press sets the count to 1 and starts the clock; a second one before OnIdle or
    // OnMouseLeave resets it makes 2, which the release turns into a double click.
    if (clickCount_ == 1) {
        clickCount_ = 2;
    } else {
        clickCount_ = 1;
        pressTime_ = CurrentTick();
    }
    pressX_ = x;
    pressY_ = y;
}

template <class Text> void TextEntry<Text>::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    // A press held beyond the double-click time is not half of a double click, so its release
    // clears the count.
    if (held_) {
        held_ = false;
        clickCount_ = 0;
    }
    if (clickCount_ == 2) {
        clickCount_ = 0;
        OnDoubleClick();
        // OnDoubleClick may close the entry, so this is checked again before the parent is told.
        if (Gump* parent = Parent(); parent != nullptr && !IsClosed()) {
            parent->OnChildDoubleClicked(this);
        }
    }
    ReleaseMouseCapture(this);
}

// The entry has no right-click action of its own; it gives up the mouse capture and lets the
// parent decide.
template <class Text> void TextEntry<Text>::OnRButtonUp(int32_t x, int32_t y) {
    ReleaseMouseCapture(this);
    if (Gump* parent = Parent()) {
        parent->OnRButtonUp(x, y);
    }
}

// Ends the wait for a second press once the double-click time has passed. If the button is still
// down then, the press becomes a hold.
template <class Text> void TextEntry<Text>::OnIdle() {
    if (clickCount_ != 1 ||
        ElapsedTicks(CurrentTick(), pressTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickCount_ = 0;
    if (platform::TheDisplay().IsKeyDown(platform::vk::LeftButton)) {
        held_ = true;
    }
}

template <class Text> void TextEntry<Text>::OnMouseHover(int32_t x, int32_t y) {
    Gump::OnMouseHover(x, y);
    if (!hovered_) {
        hovered_ = true;
        // hovered_ is set before this test, and the redraw is skipped when neither the art nor the
        // text colour would differ.
        if (hoverArt_ != 0 || TextColour() != colour_) {
            Redraw();
        }
    }
}

template <class Text> void TextEntry<Text>::OnMouseLeave() {
    if (hovered_) {
        hovered_ = false;
        Redraw();
    }
    // Leaving breaks a started double click, so a press after coming back counts as a first one.
    clickCount_ = 0;
}

// Undoes the art swap made by OnLButtonDown; an entry with any other art keeps it.
template <class Text> void TextEntry<Text>::OnKeyboardFocusLost() {
    if (ArtId() == FocusedArt) {
        SetArtId(NormalArt);
    }
    Redraw();
}

template <class Text> void TextEntry<Text>::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    if (const Image16* picture = LayerPicture(0)) {
        const Rect screen = ScreenRect();
        painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, Width(), Height()}), screen.left,
                           screen.top);
    }
}

// Takes the whole rectangle whatever its pixels hold, so an entry without background art can still
// be clicked between its letters.
template <class Text> bool TextEntry<Text>::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(0);
    return !IsHitTestDisabled() && picture != nullptr && x >= 0 && y >= 0 && x < Width() && y < Height();
}

// The member definitions are in this source file, so other sources can link against these two
// instantiations; another text kind needs its own line here and a FontOpsFor entry.
template class TextEntry<AsciiEntryText>;
template class TextEntry<UnicodeEntryText>;
