/*
 * Stores lines oldest first and paints them upward from the newest into layer picture 0, which
 * each visible change paints again in full. Two shared numbers drive the scrolling: range_, the
 * sum of the line heights minus the panel height, and position_, which equals range_ while the
 * view sits at the newest line. A change to a line's text or height must therefore adjust both,
 * and it then reports them to the parent Panel. Keys edit the last line through caret_, where -1
 * means no caret, and Enter offers that line to the parent. Measuring and drawing both take their
 * font from ListFont, so heights and pixels agree.
 */
#include "ui/text_list_panel.h"

#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "platform/display.h"
#include "resources/gump_art.h"
#include "resources/language.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "resources/unicode_font_scope.h"
#include "settings/option_values.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "ui/panel_tiling.h"
#include "ui/text_list_panel_style.h"

#include <algorithm>

namespace {

constexpr int32_t MinimumLineHeight = 18;
constexpr int32_t ListSpaceWidth = 6;
constexpr int32_t Inset = 2;
constexpr size_t TagLength = 3;
constexpr uint16_t CaretColour = 0x7FFF;

namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27;
// These codes lie in the UTF-16 private use area, so they can share one int with typed characters
// without clashing with any standard letter.
constexpr int End = 0xE023, Home = 0xE024, Left = 0xE025, Up = 0xE026, Right = 0xE027, Down = 0xE028;
constexpr int Delete = 0xE02E;
} // namespace key

// The list's font, space width and soft edge for one measuring or drawing, the caller's put back
// afterwards.
// The list's font: the help text font while object help draws, else the chat font with the list's
// own spacing and hard edges.
UnicodeFontScope ListFont() {
    if (TheTextListPanelStyle().drawingObjectHelp) {
        return UnicodeFontScope(TheOptionValues().popupHelpTextFont);
    }
    return UnicodeFontScope(TheOptionValues().chatFontNumber, ListSpaceWidth, false);
}

// Keeps the low 15 bits as an RGB555 colour and converts it only when the screen runs in 565, so
// stored colours stay independent of the screen format.
uint16_t InScreenLayout(int32_t colour555) {
    const auto colour = static_cast<uint16_t>(colour555 & 0x7FFF);
    return TheOptionValues().use565 ? Convert555To565(colour) : colour;
}

std::u16string Tag(std::u16string_view tag) {
    return std::u16string(tag.substr(0, TagLength));
}

} // namespace

// The maximum is raised to at least 1, so AddLine finds a front line to drop whenever it sees the
// list as full.
TextListPanel::TextListPanel(Gump* parent, bool wrap, bool hoverHighlight, int32_t maximumLines, int32_t id,
                             int32_t background)
    : id_(id), wrap_(wrap), hoverHighlight_(hoverHighlight), maximumLines_(std::max(maximumLines, 1)),
      background_(background) {
    SetTypeName("text list panel");
    Link(parent);
}

// Gives one asterisk per UTF-16 unit, so the length is unchanged and caret and mark indexes fit
// the masked text as well.
std::u16string TextListPanel::Shown(const std::u16string& text) const {
    return masked_ ? std::u16string(text.size(), u'*') : text;
}

void TextListPanel::SetMasked(bool masked) {
    masked_ = masked;
    // Asterisks have other widths than the real characters, so a wrapped line may take a different
    // number of rows and needs a new height.
    Relayout();
    Redraw();
}

// Wraps to the width less an inset on both sides, the same width Redraw draws with; a different
// one would give heights that don't match the drawn rows. An empty or low line still counts as 18
// pixels.
int32_t TextListPanel::Measure(const std::u16string& typed) const {
    const UnicodeFontScope font = ListFont();
    const std::u16string text = Shown(typed);
    int32_t width = 0, height = 0;
    if (wrap_) {
        MeasureUnicodeTextWrapped(text.c_str(), Width() - 2 * Inset, &width, &height, nullptr);
    } else {
        MeasureUnicodeText(text.c_str(), &width, &height, nullptr);
    }
    return std::max(height, MinimumLineHeight);
}

// The id lets a parent with several lists tell them apart. A parent that is not a Panel hears
// nothing.
void TextListPanel::TellParent() {
    if (auto* parent = gump_cast<Panel>(Parent())) {
        parent->OnScrollChanged(position_, range_, id_);
    }
}

void TextListPanel::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    SetBounds(x, y, std::max(width, 1), std::max(height, 1));
    // Rounds the stride up to a multiple of eight: a width of 101 gives 108 & ~7 = 104.
    SetRowStride((Width() + 7) & ~7);
    CreateLayerPicture(0);
    Relayout();
    Redraw();
}

// Rebuilds the range from nothing and jumps to the newest line. Three 18-pixel lines in a panel
// 100 high give -100 + 54 = -46; a negative range means that everything fits. It doesn't draw, so
// the caller must call Redraw afterwards.
void TextListPanel::Relayout() {
    range_ = -Height();
    for (TextListLine& line : lines_) {
        line.height = Measure(line.text);
        range_ += line.height;
    }
    position_ = range_;
    TellParent();
}

void TextListPanel::AddLine(std::u16string_view text, int32_t colour, int32_t markColour, int32_t firstMarked,
                            int32_t lastMarked, std::u16string_view tag) {
    if (static_cast<int32_t>(lines_.size()) >= maximumLines_) {
        const int32_t oldest = lines_.front().height;
        lines_.pop_front();
        range_ -= oldest;
        // Position and range drop by the same amount, so the remaining lines keep their place on
        // screen. A view at 200 of 200 that loses an 18-pixel line goes to 182 of 182 and still
        // counts as being at the end.
        position_ = std::max(position_ - oldest, 0);
    }
    TextListLine line{std::u16string(text), colour, markColour, firstMarked, lastMarked, 0, Tag(tag)};
    line.height = Measure(line.text);
    // Must be tested before the range grows. A view at the end moves along with the new line, 80
    // of 80 becoming 98 of 98, while a reader who has scrolled up to 50 stays at 50.
    if (position_ == range_) {
        position_ += line.height;
    }
    range_ += line.height;
    lines_.push_back(std::move(line));
    TellParent();
    Redraw();
}

// Recolours the first line whose text matches exactly; its text and height stay, so no remeasuring
// or report to the parent is needed. Without a match the text becomes a new line.
void TextListPanel::SetLine(std::u16string_view text, int32_t colour, int32_t markColour, int32_t firstMarked,
                            int32_t lastMarked, std::u16string_view tag) {
    for (TextListLine& line : lines_) {
        if (line.text == text) {
            line.colour = colour;
            line.markColour = markColour;
            line.firstMarked = firstMarked;
            line.lastMarked = lastMarked;
            line.tag = Tag(tag);
            Redraw();
            return;
        }
    }
    AddLine(text, colour, markColour, firstMarked, lastMarked);
}

void TextListPanel::RemoveLine(std::u16string_view text) {
    const auto found = std::find_if(lines_.begin(), lines_.end(),
                                    [&](const TextListLine& line) { return line.text == text; });
    if (found == lines_.end()) {
        return;
    }
    // Noted before the range shrinks, since afterwards the two numbers would differ and a view at
    // the end would lose its place.
    const bool following = position_ == range_;
    range_ -= found->height;
    if (following) {
        position_ = range_;
    }
    lines_.erase(found);
    TellParent();
    Redraw();
}

// Taking out each height brings the range back to minus the panel height. With the position at 0,
// the next line's bottom comes at its own height, so new lines start from the top of the panel
// instead of its bottom edge.
void TextListPanel::Clear() {
    for (const TextListLine& line : lines_) {
        range_ -= line.height;
    }
    lines_.clear();
    position_ = 0;
    TellParent();
    Redraw();
}

// Takes the position as given, without a range check; drawing and ScrollStep cope with values
// outside the range.
void TextListPanel::ScrollTo(int32_t position) {
    position_ = position;
    TellParent();
    Redraw();
}

// Converts a place on the caller's scale to pixels: 50 of 200 with a range of 300 gives 75. The
// product is taken in 64 bits so that it can't overflow. When the lines all fit, the position
// stays as it is. Unlike ScrollTo, this sends the parent no report.
void TextListPanel::ScrollToFraction(int32_t position, int32_t range) {
    if (range_ > 0 && range > 0) {
        position_ = static_cast<int32_t>(static_cast<int64_t>(position) * range_ / range);
    }
    Redraw();
}

void TextListPanel::ScrollStep(bool down) {
    // The position may be anything ScrollTo was given, so the step is taken in 64 bits.
    const int64_t stepped = static_cast<int64_t>(position_) + (down ? MinimumLineHeight : -MinimumLineHeight);
    // The upper limit is applied last, so a negative range wins over 0 and lines that fit rest on
    // the bottom edge. Stepping down from 290 with a range of 300 gives 308, cut to 300.
    const auto moved = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(stepped, 0), range_));
    if (moved != position_) {
        position_ = moved;
        TellParent();
        Redraw();
    }
}

void TextListPanel::MoveCaretToEnd() {
    caret_ = lines_.empty() ? 0 : static_cast<int32_t>(lines_.back().text.size());
    Redraw();
}

// Swaps the last line's old height for its new one in the range, then goes to the end, so editing
// brings the input line back into view. The caller redraws.
void TextListPanel::RemeasureLastLine() {
    if (lines_.empty()) {
        return;
    }
    TextListLine& line = lines_.back();
    range_ -= line.height;
    line.height = Measure(line.text);
    range_ += line.height;
    position_ = range_;
    TellParent();
}

void TextListPanel::TakeLastLineText(std::u16string text) {
    if (lines_.empty()) {
        return;
    }
    const bool submits = !text.empty() && text.back() == u'$';
    if (submits) {
        text.pop_back();
    }
    // The text is stored and remeasured before it is submitted, because SubmitLastLine reads it
    // back from the list. A lone "$" submits an empty line.
    lines_.back().text = std::move(text);
    // A shorter text must not leave the caret past its end.
    caret_ = std::min(caret_, static_cast<int32_t>(lines_.back().text.size()));
    RemeasureLastLine();
    if (submits) {
        SubmitLastLine();
    } else {
        Redraw();
    }
}

void TextListPanel::SetLastLineText(std::u16string_view text) {
    TakeLastLineText(std::u16string(text));
}

void TextListPanel::AppendToLastLine(std::u16string_view text) {
    if (!lines_.empty()) {
        TakeLastLineText(lines_.back().text + std::u16string(text));
    }
}

std::u16string TextListPanel::GetLastLineText() const {
    return lines_.empty() ? std::u16string() : lines_.back().text;
}

int32_t TextListPanel::GetLastLineHeight() const {
    return lines_.empty() ? 0 : lines_.back().height;
}

int32_t TextListPanel::MeasureWidth(const char16_t* text) {
    const UnicodeFontScope font = ListFont();
    int32_t width = 0;
    MeasureUnicodeText(text, &width, nullptr, nullptr);
    return width;
}

// The width on one line, even in a wrapping list, plus both insets: 40 pixels of text give 44.
// Text without width gives 0 rather than the bare insets.
int32_t TextListPanel::GetLastLineWidth() const {
    if (lines_.empty()) {
        return 0;
    }
    const int32_t width = MeasureWidth(Shown(lines_.back().text).c_str());
    return width == 0 ? 0 : width + 2 * Inset;
}

void TextListPanel::SubmitLastLine() {
    if (lines_.empty()) {
        return;
    }
    // Works on a copy, because AddLine may drop the oldest line, and with a maximum of 1 that is
    // this very line.
    const TextListLine last = lines_.back();
    auto* parent = gump_cast<Panel>(Parent());
    // A parent that returns false keeps the line and caret as they are, so the user can go on
    // editing. Otherwise, or without a Panel parent, an empty line in the same colours becomes the
    // new input line.
    if (parent != nullptr && !parent->OnLineEntered(WideString(last.text.c_str()), this)) {
        return;
    }
    caret_ = 0;
    AddLine(u"", last.colour, last.markColour, last.firstMarked, last.lastMarked);
}

const TextListLine* TextListPanel::LineAtPointer(int32_t* top) const {
    const platform::Point pointer = platform::TheDisplay().PointerPosition();
    int32_t x = pointer.x, y = pointer.y;
    ScreenToLocal(x, y);
    if (!HitTest(x, y)) {
        return nullptr;
    }
    // The same layout sum as in Redraw; the two must change together, or the highlighted row would
    // not be the one under the pointer. With height 100, range 300 and position 280, the newest
    // line ends at 120, which is 20 pixels below the panel.
    int64_t bottom = static_cast<int64_t>(range_) + Height() - position_;
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
        const int64_t lineTop = bottom - line->height;
        if (lineTop < Height() && y >= lineTop && y < bottom) {
            if (top != nullptr) {
                *top = static_cast<int32_t>(lineTop);
            }
            return &*line;
        }
        // This line already crosses the top edge, so older ones lie wholly out of view.
        if (lineTop < 0) {
            break;
        }
        bottom = lineTop;
    }
    return nullptr;
}

void TextListPanel::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    int32_t artWidth = 0, artHeight = 0;
    // Art that can't be measured is replaced by colour 0 for good. The tiling loop below steps by
    // the art's height, so a height of 0 would never let it end.
    if (background_ < 0 &&
        !(GetGumpArtSize(-background_, &artWidth, &artHeight) && artWidth > 0 && artHeight > 0)) {
        background_ = 0;
    }
    if (background_ < 0) {
        for (int32_t y = 0; y < picture->height; y += artHeight) {
            TileGumpArtHorizontal(*picture, -background_, 0, y, picture->width);
        }
    } else {
        std::fill(picture->pixels.begin(), picture->pixels.end(), InScreenLayout(background_));
    }
    Painter painter(picture->View());
    painter.SetClip({Inset, 0, Width() - Inset, Height()});
    const UnicodeFontScope font = ListFont();
    const int32_t wrapWidth = Width() - 2 * Inset;
    // Positions come unchecked from ScrollTo, so the walk is done in 64 bits.
    int64_t bottom = static_cast<int64_t>(Height()) - position_ + range_;
    int64_t newestTop = 0;
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
        const int64_t top = bottom - line->height;
        if (line == lines_.rbegin()) {
            newestTop = top;
        }
        // Skips lines wholly below or above the panel; a line cut by an edge is still drawn and
        // clipped.
        if (top < Height() && top > -static_cast<int64_t>(line->height)) {
            const auto y = static_cast<int32_t>(top);
            const std::u16string shown = Shown(line->text);
            if (wrap_) {
                DrawUnicodeTextWrappedShaded(painter, wrapWidth, shown.c_str(), Inset, y,
                                             InScreenLayout(line->colour), InScreenLayout(line->markColour),
                                             line->firstMarked, line->lastMarked);
            } else {
                DrawUnicodeTextShaded(painter, shown.c_str(), Inset, y, InScreenLayout(line->colour),
                                      InScreenLayout(line->markColour), line->firstMarked, line->lastMarked);
            }
        }
        if (top < 0) {
            break;
        }
        bottom = top;
    }
    // The caret belongs to the newest line and shows only while that line's top is inside the
    // panel. It is placed using the shown text, so in a masked list it follows the asterisks.
    if (caret_ != -1 && !lines_.empty() && newestTop >= 0 && newestTop < Height()) {
        int32_t x = 0, y = 0;
        GetUnicodeWrappedCharPos(caret_, Shown(lines_.back().text).c_str(), wrapWidth, &x, &y);
        DrawUnicodeText(painter, u"_", x + Inset, static_cast<int32_t>(newestTop) + y,
                        TheOptionValues().use565 ? Convert555To565(CaretColour) : CaretColour);
    }
    int32_t bandTop = 0;
    if (hoverHighlight_) {
        if (const TextListLine* line = LineAtPointer(&bandTop)) {
            // The row may be cut off at the top or bottom, with a negative bandTop for instance,
            // so the band is cut to the picture before pixels are written by index.
            const Rect band = Intersect({Inset, bandTop, Width() - Inset, bandTop + line->height},
                                        {0, 0, picture->width, picture->height});
            const uint16_t mask = TheOptionValues().use565 ? 0xFFFF : 0x7FFF;
            for (int32_t y = band.top; y < band.bottom; ++y) {
                for (int32_t x = band.left; x < band.right; ++x) {
                    uint16_t& pixel =
                        picture->pixels[static_cast<size_t>(y) * picture->width + static_cast<size_t>(x)];
                    // Inverts the pixel, keeping the unused top bit clear in 555, where 0x7FFF
                    // becomes 0 and 0 becomes 0x7FFF. The whole picture is repainted on each call,
                    // so an old band needs no undoing.
                    pixel = static_cast<uint16_t>(~pixel & mask);
                }
            }
        }
    }
}

void TextListPanel::OnKey(int pressed) {
    if (lines_.empty()) {
        return;
    }
    std::u16string& text = lines_.back().text;
    const auto length = static_cast<int32_t>(text.size());
    // Turns the hidden caret, -1, into 0 and pulls in any value from SetCaret beyond the text, so
    // the insert and erase indexes below are valid.
    caret_ = std::clamp(caret_, 0, length);
    switch (pressed) {
    case key::Tab:
        return;
    case key::Escape:
        ClearKeyboardFocus();
        return;
    case key::Enter:
        // Returns at once, since submitting may have removed the line that text refers to.
        SubmitLastLine();
        return;
    case key::End:
    case key::Down:
        caret_ = length;
        break;
    case key::Home:
    case key::Up:
        caret_ = 0;
        break;
    case key::Left:
        if (caret_ == 0) {
            return;
        }
        --caret_;
        break;
    case key::Right:
        if (caret_ == length) {
            return;
        }
        ++caret_;
        break;
    case key::Backspace:
    case key::Delete:
        // Backspace is a step left followed by Delete: in "abc" with the caret at 2, it moves to 1
        // and erases the "b". Delete at 2 erases the "c", and at the end of the text it does
        // nothing.
        if (pressed == key::Backspace) {
            if (caret_ == 0) {
                return;
            }
            --caret_;
        }
        if (caret_ >= length) {
            return;
        }
        text.erase(static_cast<size_t>(caret_), 1);
        RemeasureLastLine();
        break;
    default: {
        // The length limit holds for typed characters only; TakeLastLineText stores text of any
        // length.
        if (pressed <= 0 || pressed > 0xFFFF || length >= InputLimit) {
            return;
        }
        bool hasGlyph = false;
        {
            const UnicodeFontScope font = ListFont();
            hasGlyph = UnicodeFontHasGlyph(static_cast<char16_t>(pressed));
        }
        if (!hasGlyph) {
            return;
        }
        text.insert(static_cast<size_t>(caret_), 1, static_cast<char16_t>(pressed));
        ++caret_;
        RemeasureLastLine();
        break;
    }
    }
    Redraw();
}

void TextListPanel::OnLButtonDown(int32_t x, int32_t y) {
    if (!hoverHighlight_) {
        Panel::OnLButtonDown(x, y);
    }
}

// In a highlighting list the release picks the row, found from the pointer's position at that
// moment; with no row there, the parent isn't told.
void TextListPanel::OnLButtonUp(int32_t x, int32_t y) {
    if (!hoverHighlight_) {
        Panel::OnLButtonUp(x, y);
        return;
    }
    ReleaseMouseCapture(this);
    const TextListLine* line = LineAtPointer();
    if (line != nullptr) {
        if (auto* parent = gump_cast<Panel>(Parent())) {
            parent->OnNotify(WideString(line->text.c_str()), this);
        }
    }
}

void TextListPanel::OnMouseDrag(int32_t x, int32_t y) {
    if (!hoverHighlight_) {
        Panel::OnMouseDrag(x, y);
        return;
    }
    // Redraw looks up the row under the pointer afresh, so the band follows the drag.
    Redraw();
}

void TextListPanel::OnMouseHover(int32_t x, int32_t y) {
    Panel::OnMouseHover(x, y);
    if (hoverHighlight_) {
        Redraw();
    }
}

void TextListPanel::OnMouseLeave() {
    Panel::OnMouseLeave();
    if (hoverHighlight_) {
        Redraw();
    }
}

void TextListPanel::OnKillFocus() {
    // Hides the caret; the next key press brings it back at the start of the line.
    caret_ = -1;
    Redraw();
}

// "Bob" and "hi" give "Bob: hi"; without a name the text stands alone, and with neither nothing is
// added.
void AppendNamedLine(TextListPanel* list, int32_t, const char16_t* name, const char16_t* text) {
    if (list == nullptr) {
        return;
    }
    std::u16string line;
    if (name != nullptr && *name != 0) {
        line = name;
        line += u": ";
    }
    if (text != nullptr) {
        line += text;
    }
    if (line.empty()) {
        return;
    }
    std::u16string tag;
    for (const char* code = GetLanguageCode(); code != nullptr && *code != 0 && tag.size() < TagLength;
         ++code) {
        // Going through unsigned char keeps a byte above 127 from being sign-extended: 0xE9
        // becomes 0x00E9, not 0xFFE9.
        tag.push_back(static_cast<char16_t>(static_cast<unsigned char>(*code)));
    }
    // First and last marks of -1 leave no character marked.
    list->AddLine(line, TheOptionValues().chatColorText, 0, -1, -1, tag);
}
