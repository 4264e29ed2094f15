/*
 * Shows an HTML document in a panel with an optional frame and scroll bar and, when editable,
 * edits the text of its first run. Redraw paints frame, text and highlight into the layer picture,
 * and Draw copies that picture to the screen. Redraw also takes the scroll range from the height
 * the document drew, so the range is current only after a repaint. Mouse and key handlers share
 * selectionStart_ and selectionEnd_: indexes into the first run, equal for a plain caret and -1
 * for none.
 */
#include "ui/html_view.h"

#include "core/hook_tables.h"
#include "display/display_backend.h"
#include "gfx/painter.h"
#include "platform/browser.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/gump_art.h"
#include "resources/unicode_font.h"
#include "ui/gump_manager.h"
#include "ui/link_destinations.h"
#include "ui/mouse_capture.h"
#include "ui/painted_art_frame.h"

#include <algorithm>

namespace {

constexpr int32_t FrameArts = 3500;
constexpr int32_t SmallFrameArts = 3000;
constexpr int32_t ScrollBarArt = 252;
constexpr int32_t MinimumSide = 30;
constexpr size_t SingleLineLimit = 100;
constexpr size_t TextLimit = 30000;
constexpr int32_t InternalLinkKind = 1;

namespace key {
constexpr int Escape = 27, Backspace = 8, Tab = 9, Enter = 13;
constexpr int End = 0xE023, Home = 0xE024, Left = 0xE025, Up = 0xE026, Right = 0xE027, Down = 0xE028;
constexpr int Insert = 0xE02D, Delete = 0xE02E;
} // namespace key

// Control or Alt held along with Shift does not count, so such combinations neither extend the
// selection nor cut and paste.
bool IsShiftOnly() {
    const platform::Display& display = platform::TheDisplay();
    return display.IsKeyDown(platform::vk::Shift) && !display.IsKeyDown(platform::vk::Control) &&
           !display.IsKeyDown(platform::vk::Menu);
}

bool IsShiftDown() {
    return platform::TheDisplay().IsKeyDown(platform::vk::Shift);
}

// An address leaves the program only as plain ASCII; anything else is no address a browser is given.
std::string NarrowAddress(std::u16string_view target) {
    std::string narrow;
    for (const char16_t c : target) {
        // One unsuitable character empties the whole result, since an address with a character
        // left out would lead somewhere else.
        if (c >= 0x7F) {
            return {};
        }
        narrow.push_back(static_cast<char>(c));
    }
    return narrow;
}

// A messaging command carries one line: line breaks and NULs in a target are dropped.
std::u16string OneLine(std::u16string_view target) {
    std::u16string line;
    for (const char16_t c : target) {
        if (c != u'\r' && c != u'\n' && c != 0) {
            line.push_back(c);
        }
    }
    return line;
}

} // namespace

HtmlViewPlacement& LastHtmlViewPlacement() {
    return ContextObject<HtmlViewPlacement>();
}

namespace {

// Gives the clipboard text a type of its own, because ContextObject is asked for its object by
// type alone.
struct HtmlViewClipboardState {
    std::u16string text;
};

} // namespace

// Filled by Shift+Delete and read by Shift+Insert in OnKey. It is not a member of the view, so cut
// text outlives the view it came from.
std::u16string& HtmlViewClipboard() {
    return ContextObject<HtmlViewClipboardState>().text;
}

HtmlView::HtmlView(Gump* parent, int32_t id, uint32_t style, bool tabToParent, bool linkNow)
    : id_(id), tabToParent_(tabToParent),
      frameArt_((style & (HtmlSingleLine | HtmlSmallFrame)) != 0 ? SmallFrameArts : FrameArts),
      style_(style) {
    SetTypeName("html view");
    if ((style & HtmlNoScrollBar) == 0) {
        scrollBar_ = new PanelScrollBar(this);
    }
    if (linkNow) {
        Link(parent);
    }
}

// Zero without a bar, so SetRect and Redraw can subtract it without a case of their own.
int32_t HtmlView::ScrollBarWidth() const {
    return (style_ & HtmlNoScrollBar) != 0 ? 0 : GumpArtSizeOf(ScrollBarArt).width;
}

void HtmlView::SetRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    SetBounds(x, y, std::max(width, 1), std::max(height, 1));
    // Rounds the row up to a multiple of 8 pixels: a width of 101 gives 104.
    SetRowStride((Width() + 7) & ~7);
    CreateLayerPicture(0);
    if ((style_ & HtmlNoFrame) != 0) {
        content_ = {0, 0, Width(), Height()};
    } else {
        // The insets come from the sizes of two frame pieces and apply on opposite sides alike:
        // with an inset of 10, a view 200 wide has content from 10 to 190.
        const int32_t insetX = GumpArtSizeOf(frameArt_ + 3).width;
        const int32_t insetY = GumpArtSizeOf(frameArt_ + 1).height;
        content_ = {insetX, insetY, Width() - insetX, Height() - insetY};
    }
    content_.right -= ScrollBarWidth();
    if (scrollBar_ != nullptr) {
        // Puts the bar flush with the view's right edge. With width 200, inset 10 and a bar 15
        // wide, the content ends at 175 and the bar starts at 185.
        const int32_t framedInset = (style_ & HtmlNoFrame) != 0 ? 0 : content_.left;
        scrollBar_->SetRect(content_.right + framedInset, 0, Height());
    }
    Redraw();
}

void HtmlView::SetText(std::u16string_view text, int32_t colour) {
    colour_ = colour;
    document_ = std::make_unique<HtmlDocument>(text, style_, colour);
    // A provisional range: the Redraw below replaces it with a measured one if there is a picture
    // to draw into.
    scrollRange_ = 100;
    scrollPosition_ = 0;
    Redraw();
}

// The first run alone is the editable text, and caret and selection indexes count its characters.
// Without a document or runs it is empty.
std::u16string HtmlView::Text() const {
    return document_ != nullptr && !document_->Runs().empty() ? document_->Runs().front().text
                                                              : std::u16string();
}

void HtmlView::SetSelection(int32_t start, int32_t end) {
    selectionStart_ = start;
    selectionEnd_ = end;
}

void HtmlView::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Value 0 is what Draw leaves see-through, so whatever is not painted over afterwards shows
    // the window behind.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    if ((style_ & HtmlNoFrame) == 0) {
        Painter painter(picture->View());
        PaintNinePieceFrame(painter, frameArt_, Width() - ScrollBarWidth(), Height(), Blit_Copy);
    }
    if (document_ != nullptr) {
        const bool caret = IsEditable();
        const int32_t height =
            document_->Draw(picture->View(), content_, scrollPosition_, caret ? selectionStart_ : -1,
                            caret ? selectionEnd_ : -1, (style_ & HtmlNoFrame) != 0);
        // The pixels of text that do not fit: a height of 300 in content from 10 to 110 gives 200.
        // The minimum of 1 keeps the range usable as a divisor when everything fits.
        scrollRange_ = std::max(height + content_.top - content_.bottom, 1);
    }
    if (scrollBar_ != nullptr) {
        scrollBar_->SetPosition(scrollPosition_, scrollRange_);
    }
    // Inverted last and on a freshly painted picture; inverting the same pixels a second time
    // would nearly restore them.
    if (highlighted_) {
        InvertRect(content_);
    }
}

void HtmlView::InvertRect(const Rect& rect) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    const Rect inside = Intersect(rect, {0, 0, picture->width, picture->height});
    // The other layout uses 15 bits, so its mask keeps the top bit clear.
    const uint16_t mask = picture->layout == PixelLayout::Rgb565 ? 0xFFFF : 0x7FFF;
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
        for (int32_t x = inside.left; x < inside.right; ++x) {
            uint16_t& pixel =
                picture->pixels[static_cast<size_t>(y) * picture->width + static_cast<size_t>(x)];
            pixel = static_cast<uint16_t>(~pixel & mask);
            // White inverts to 0, which Draw would treat as see-through, so it becomes the nearly
            // black 1.
            if (pixel == 0) {
                pixel = 1;
            }
        }
    }
}

void HtmlView::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    // Opaque for the pointer, but the pixels of value 0 let the window behind show.
    if (const Image16* picture = CurrentPicture()) {
        const Rect screen = ScreenRect();
        painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, Width(), Height()}), screen.left,
                           screen.top);
    }
    // Children are drawn from last to first, which leaves the first child on top.
    for (Gump* child = LastChild(); child != nullptr && IsValidObject(child);
         child = child->PreviousSibling()) {
        child->Draw(painter);
    }
}

// Runs before the first edit or caret placement, so the hint text is never mixed with what the
// user types. Later calls return at once, because the flag is already down.
void HtmlView::ClearPlaceholder() {
    if (!placeholder_) {
        return;
    }
    placeholder_ = false;
    // Only the first run is the placeholder; runs after it (a quoted original) stay.
    if (document_ != nullptr && document_->Runs().size() > 1) {
        document_->Runs().front().text.clear();
    } else {
        document_ = std::make_unique<HtmlDocument>(std::u16string_view(), style_, colour_);
    }
    // Pulls a caret at 5 back to 0 but leaves -1 alone, so a view without a caret does not gain
    // one.
    selectionStart_ = selectionEnd_ = std::min(selectionStart_, 0);
}

void HtmlView::BeginEditing() {
    // Comes before SetSelection because it may leave the selection at -1, and Insert refuses to
    // work without a caret.
    ClearPlaceholder();
    SetSelection(0, 0);
    Redraw();
    ClearKeyboardFocus();
    SetKeyboardFocus(this);
}

void HtmlView::OnScrollBarMoved(int32_t position, int32_t range, Gump*) {
    // The bar's position is rescaled from its own range: 50 of 100 becomes 150 when scrollRange_
    // is 300. The guard avoids dividing by zero, and the 64-bit product cannot overflow.
    if (scrollRange_ > 0 && range > 0) {
        scrollPosition_ = std::clamp(
            static_cast<int32_t>(static_cast<int64_t>(position) * scrollRange_ / range), 0, scrollRange_);
    }
    Redraw();
}

void HtmlView::OnScrollBarStep(int32_t down, Gump*) {
    const int32_t moved =
        std::clamp(scrollPosition_ + (down != 0 ? HtmlLineHeight : -HtmlLineHeight), 0, scrollRange_);
    // At either end the clamped position is unchanged and the repaint is skipped.
    if (moved != scrollPosition_) {
        scrollPosition_ = moved;
        Redraw();
    }
}

void HtmlView::ScrollToCaret() {
    int32_t x = 0, y = 0;
    if (document_ != nullptr && document_->CaretPosition(selectionEnd_, &x, &y, content_, scrollPosition_)) {
        const std::array<int32_t, 4>& margins = document_->margins;
        // The caret's y already includes the scroll position, so the distance outside the content
        // is the correction. With top 10, margin 2 and y at -8, the position drops by 20.
        if (y < content_.top + margins[0]) {
            scrollPosition_ -= content_.top + margins[0] - y;
        } else if (y + HtmlLineHeight + margins[0] + margins[2] > content_.bottom) {
            scrollPosition_ += y + HtmlLineHeight + margins[0] + margins[2] - content_.bottom;
        }
        scrollPosition_ = std::clamp(scrollPosition_, 0, scrollRange_);
    }
    Redraw();
}

void HtmlView::OnLButtonDown(int32_t x, int32_t y) {
    // The grab point is kept for OnMouseDrag. Resizing is tried before moving, and both return
    // early, so such a press places no caret and is not reported to the parent.
    dragX_ = x;
    dragY_ = y;
    if (resizable_ && IsShiftDown()) {
        resizing_ = true;
        return;
    }
    if (movable_) {
        moving_ = true;
        return;
    }
    const bool inside = content_.Contains(x, y);
    if (IsEditable() && inside) {
        ClearPlaceholder();
        if (document_ != nullptr) {
            // Only the first run is edited: a press on no character of it (below its last line, on a
            // quoted original, or on a run emptied of its placeholder) puts the caret at its end, so
            // that what is typed next shows.
            const int32_t index = document_->CharIndexAtPoint(x, y, content_, scrollPosition_);
            const auto end = static_cast<int32_t>(Text().size());
            SetSelection(index >= 0 ? index : end, index >= 0 ? index : end);
        }
        Redraw();
        ClearKeyboardFocus();
        SetKeyboardFocus(this);
    }
    if ((style_ & HtmlReportsPress) != 0 && inside && Parent() != nullptr) {
        Parent()->OnCommand(id_);
    }
    Panel::OnLButtonDown(x, y);
}

void HtmlView::OnMouseDrag(int32_t x, int32_t y) {
    if (resizing_ || moving_) {
        // Shift is read again on each move, so pressing it while moving a resizable view turns the
        // drag into a resize, and releasing it turns it back.
        const bool shift = IsShiftDown();
        resizing_ = resizable_ && shift && (resizing_ || moving_);
        moving_ = !resizing_;
    }
    if (moving_) {
        // The grab point is not updated here: coordinates are relative to the view, which has
        // followed the pointer. A resize leaves the origin in place and must update it.
        MoveBy(x - dragX_, y - dragY_, true);
        return;
    }
    if (resizing_) {
        const int32_t width = Width() + x - dragX_;
        const int32_t height = Height() + y - dragY_;
        // A size below the minimum is ignored and the grab point kept, so resizing resumes once
        // the pointer returns. Width 100 grabbed at 95 and dragged to 20 would be 25, so nothing
        // changes.
        if (width >= MinimumSide && height >= MinimumSide) {
            SetRect(Left(), Top(), width, height);
            dragX_ = x;
            dragY_ = y;
            LastHtmlViewPlacement().width = width;
            LastHtmlViewPlacement().height = height;
        }
        return;
    }
    if (IsEditable() && content_.Contains(x, y)) {
        ClearPlaceholder();
        if (document_ != nullptr && selectionStart_ != -1) {
            const int32_t index = document_->CharIndexAtPoint(x, y, content_, scrollPosition_);
            // The start stays as the anchor. Off the characters, the end keeps its last good
            // index.
            if (index >= 0) {
                selectionEnd_ = index;
            }
        }
        Redraw();
        SetKeyboardFocus(this);
    }
    Panel::OnMouseDrag(x, y);
}

void HtmlView::OnLButtonUp(int32_t x, int32_t y) {
    ReleaseMouseCapture(this);
    if (moving_) {
        LastHtmlViewPlacement().x = Left();
        LastHtmlViewPlacement().y = Top();
    }
    moving_ = resizing_ = false;
    // Links are followed on release, not on press, and not at all in plain-text or no-links views.
    if ((style_ & (HtmlPlainText | HtmlNoHeadNoLinks)) == 0) {
        FollowLink(x, y);
    }
    Panel::OnLButtonUp(x, y);
}

void HtmlView::FollowLink(int32_t x, int32_t y) {
    if (document_ == nullptr) {
        return;
    }
    const HtmlLinkHit hit = document_->FollowLinkAt(x, y);
    switch (hit.action) {
    case HtmlLinkAction::None:
        // Also the outcome for help targets, which the document has already dispatched by now.
        return;
    case HtmlLinkAction::ScrollTo:
        // A target near the end stops at the last scroll position: 500 with a range of 200 gives
        // 200.
        scrollPosition_ = std::clamp(hit.scrollY, 0, scrollRange_);
        Redraw();
        return;
    case HtmlLinkAction::Internal:
        SetSelection(-1, -1);
        // The pointer is valid only until this call returns, because the string behind it is a
        // temporary.
        GmsSendLine(InternalLinkKind, OneLine(hit.href).c_str());
        Redraw();
        return;
    case HtmlLinkAction::External: {
        SetSelection(-1, -1);
        // Only http and https addresses reach the desktop; every other scheme is refused here.
        const std::string address = NarrowAddress(hit.href);
        // A target that NarrowAddress rejected arrives here as an empty string. Full screen is
        // left only after the test, so a refused link does not disturb the display.
        if (platform::IsOpenableUrl(address)) {
            LeaveFullScreen();
            OpenPageInBrowser(address.c_str());
        }
        Redraw();
        return;
    }
    }
}

// Swaps the text in place, so the run's style and the runs after it are kept.
void HtmlView::ReplaceText(std::u16string text) {
    if (document_ == nullptr || document_->Runs().empty()) {
        return;
    }
    document_->Runs().front().text = std::move(text);
}

void HtmlView::DeleteSelection(bool copy) {
    const std::u16string text = Text();
    const auto length = static_cast<int32_t>(text.size());
    // A selection made backwards has its end before its start: 5 and 2 give low 2 and high 5. An
    // empty or out-of-range selection changes neither the text nor the clipboard.
    const int32_t low = std::min(selectionStart_, selectionEnd_);
    const int32_t high = std::max(selectionStart_, selectionEnd_);
    if (low == high || low < 0 || high > length) {
        return;
    }
    if (copy) {
        HtmlViewClipboard() = text.substr(static_cast<size_t>(low), static_cast<size_t>(high - low));
    }
    std::u16string rest = text;
    rest.erase(static_cast<size_t>(low), static_cast<size_t>(high - low));
    ReplaceText(std::move(rest));
    // The caret lands where the removed text began, which is where a following Insert puts the
    // replacement.
    SetSelection(low, low);
}

void HtmlView::Insert(std::u16string_view inserted) {
    if (!IsEditable() || document_ == nullptr || document_->Runs().empty() || selectionStart_ == -1) {
        return;
    }
    std::u16string text = Text();
    // The limit is tested on the text before insertion: a single line of 100 characters takes one
    // more insertion, a line of 101 none.
    if (((style_ & HtmlSingleLine) != 0 && text.size() > SingleLineLimit) || text.size() > TextLimit) {
        return;
    }
    const auto length = static_cast<int32_t>(text.size());
    // The caret can lie beyond the text, for instance after SetText gave a shorter one; it then
    // moves to the end.
    if (selectionStart_ > length || selectionStart_ < 0) {
        selectionStart_ = length;
    }
    text.insert(static_cast<size_t>(selectionStart_), inserted);
    ReplaceText(std::move(text));
    const auto added = static_cast<int32_t>(inserted.size());
    // The caret follows the inserted text: four spaces at 3 put it at 7.
    SetSelection(selectionStart_ + added, selectionStart_ + added);
}

void HtmlView::DeleteChar() {
    std::u16string text = Text();
    // Removes the character after the caret; at the end of the text there is none, and nothing
    // happens.
    if (selectionStart_ >= 0 && static_cast<size_t>(selectionStart_) < text.size()) {
        text.erase(static_cast<size_t>(selectionStart_), 1);
        ReplaceText(std::move(text));
    }
}

void HtmlView::MoveCaretVertically(int32_t lines, bool shift) {
    int32_t x = 0, y = 0;
    // With shift the end moves and the start stays as the anchor.
    const int32_t from = shift ? selectionEnd_ : selectionStart_;
    if (document_ == nullptr || !document_->CaretPosition(from, &x, &y, content_, scrollPosition_)) {
        return;
    }
    // Looks for the character at the same x, one line height up or down for each line asked.
    const int32_t index =
        document_->CharIndexAtPoint(x, y + lines * HtmlLineHeight, content_, scrollPosition_);
    // No character there: the selection collapses to its start.
    if (index < 0) {
        SetSelection(selectionStart_, selectionStart_);
    } else if (shift) {
        selectionEnd_ = index;
    } else {
        SetSelection(index, index);
    }
}

void HtmlView::OnKey(int key) {
    // Handled before the editable test, so a read-only view gives up the focus too.
    if (key == key::Escape) {
        ClearKeyboardFocus();
        SetSelection(-1, -1);
        return;
    }
    if (!IsEditable()) {
        return;
    }
    const bool shift = IsShiftOnly();
    const bool singleLine = (style_ & HtmlSingleLine) != 0;
    const auto length = static_cast<int32_t>(Text().size());
    const bool selected = selectionStart_ != selectionEnd_;
    switch (key) {
    case key::Backspace:
        if (selected) {
            DeleteSelection(false);
        } else if (selectionStart_ > 0) {
            // The caret steps back first because DeleteChar removes what follows it: in "abcd"
            // with the caret at 3, "c" goes and the caret stays at 2.
            SetSelection(selectionStart_ - 1, selectionStart_ - 1);
            DeleteChar();
        }
        break;
    case key::Tab:
        if (tabToParent_) {
            if (Parent() != nullptr) {
                Parent()->OnTab();
            }
            return;
        }
        DeleteSelection(false);
        Insert(u"    ");
        break;
    case key::Enter:
        if (singleLine) {
            return;
        }
        DeleteSelection(false);
        Insert(u"\n");
        break;
    case key::End:
        // Here and for the arrows, shift moves only the end; without it both ends meet and the
        // selection is gone.
        if (shift) {
            selectionEnd_ = length;
        } else {
            SetSelection(length, length);
        }
        break;
    case key::Home:
        if (shift) {
            selectionEnd_ = 0;
        } else {
            SetSelection(0, 0);
        }
        break;
    case key::Left:
        if (shift) {
            selectionEnd_ = selectionEnd_ > 0 ? selectionEnd_ - 1 : selectionEnd_;
        } else if (selectionStart_ > 0) {
            SetSelection(selectionStart_ - 1, selectionStart_ - 1);
        }
        break;
    case key::Right:
        if (shift) {
            selectionEnd_ = selectionEnd_ < length ? selectionEnd_ + 1 : selectionEnd_;
        } else if (selectionStart_ < length) {
            SetSelection(selectionStart_ + 1, selectionStart_ + 1);
        }
        break;
    case key::Up:
    case key::Down:
        if (singleLine) {
            return;
        }
        MoveCaretVertically(key == key::Up ? -1 : 1, shift);
        break;
    case key::Insert:
        // Only Shift+Insert pastes; the plain key returns without repainting.
        if (!shift) {
            return;
        }
        DeleteSelection(false);
        Insert(HtmlViewClipboard());
        break;
    case key::Delete:
        if (selected) {
            // With shift the removed text also goes to the clipboard, making this a cut.
            DeleteSelection(shift);
        } else {
            DeleteChar();
        }
        break;
    default: {
        if (key <= 0 || key > 0xFFFF || document_ == nullptr || document_->Runs().empty()) {
            return;
        }
        // Whether a glyph exists is asked in the first run's style, since typed text joins that
        // run. The style is popped before any return.
        PushTextStyle(document_->Runs().front().style);
        const bool hasGlyph = UnicodeFontHasGlyph(static_cast<char16_t>(key));
        PopTextStyle();
        if (!hasGlyph) {
            return;
        }
        // Deleted only after the glyph test, so a key that cannot be shown does not wipe the
        // selection.
        DeleteSelection(false);
        const char16_t character = static_cast<char16_t>(key);
        Insert(std::u16string_view(&character, 1));
        break;
    }
    }
    // Repainting first brings scrollRange_ up to date with the edited text, and ScrollToCaret then
    // clamps against it.
    Redraw();
    ScrollToCaret();
}

// The view borrows the string's storage and must not outlive it. A null pointer becomes an empty
// view.
std::u16string_view TextOf(const WideString& text) {
    return text.c_str() != nullptr ? std::u16string_view(text.c_str(), static_cast<size_t>(text.Length()))
                                   : std::u16string_view();
}

Size LayOutHtmlDocument(const WideString& text, int32_t width) {
    const HtmlDocument document(TextOf(text), 0, 0);
    Size size;
    document.Measure(width, &size.width, &size.height);
    // Text with any height takes at least the width offered: 120 measured for 200 gives 200, while
    // 260 stays 260. Without height the measured width stands.
    if (size.height > 0) {
        size.width = std::max(size.width, width);
    }
    return size;
}
