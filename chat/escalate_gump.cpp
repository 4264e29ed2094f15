/*
 * Runs a scrolling text dialog that draws itself into one layer picture: frame strip, prompt, box
 * and typed text, with an underscore as the caret. A click starts editing, keys change text_ and
 * caret_, and OK hands the text to SendEscalation before the dialog closes. Changes of size or
 * text go through UpdateScrollRange, which limits scroll_ and places the thumb, and then through
 * Redraw. The box and text positions are derived from the wrapped prompt height and scroll_, so
 * measuring and drawing must use the same font and wrap widths.
 */
#include "chat/escalate_gump.h"

#include "chat/gm_page.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/gump_strip.h"
#include "ui/height_resize_handle.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/painted_art_frame.h"
#include "ui/thumb.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t Prompt[] = u"Enter call escalation text to be passed to the GQ menu.";
constexpr int32_t PromptLeft = 90;
constexpr int32_t ViewTop = 60;
constexpr int32_t ViewBottomMargin = 70;
constexpr int32_t BoxBelowPrompt = 35;
constexpr int32_t TextBelowBoxTop = 50;
constexpr int32_t ThumbX = 256;
constexpr int32_t TrackTop = 72;
constexpr int32_t TrackBottomMargin = 56;
constexpr int32_t ButtonsAboveBottom = 60;
constexpr int32_t OkX = 65;
constexpr int32_t CancelX = 190;
constexpr int32_t HandleX = 137;

// The dialog's font for one measuring or drawing; the caller's font is put back afterwards.
class DialogFont {
  public:
    // The font is a shared setting, so it must go back even on an early return. Scopes nest:
    // UpdateScrollRange holds one while PromptHeight opens another, and the inner one puts
    // TextFont back for the outer.
    DialogFont() : font_(GetUnicodeFont()) { SetUnicodeFont(EscalateGump::TextFont); }
    ~DialogFont() { SetUnicodeFont(font_); }
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

  private:
    int32_t font_;
};

// A 5-6-5 screen gives green six bits and starts red one bit higher, so the raw 5-5-5 value would
// show there as another colour.
uint16_t InScreenLayout(uint16_t colour555) {
    return TheOptionValues().use565 ? Convert555To565(colour555) : colour555;
}

// An empty text is measured as one space, so that it still counts as a line. The caller must hold
// a DialogFont, because the result depends on the font now set.
int32_t WrappedHeight(const std::u16string& text, int32_t wrapWidth) {
    int32_t width = 0, height = 0;
    MeasureUnicodeTextWrapped(text.empty() ? u" " : text.c_str(), std::max(wrapWidth, 1), &width, &height,
                              nullptr);
    return height;
}

// Needs a DialogFont held by the caller, as WrappedHeight does.
int32_t LineHeight() {
    int32_t width = 0, height = 0;
    MeasureUnicodeText(u"A_", &width, &height, nullptr);
    return std::max(height, 1);
}

int32_t FrameWidth() {
    return std::max(GumpArtSizeOf(EscalateGump::FrameArt).width, 1);
}

} // namespace

EscalateGump::EscalateGump(int32_t code) : Gump(170, 90, nullptr, 1, 0, 0), code_(code) {
    AddKind(GumpKind::EscalateGump);
    SetTypeName("escalate gump");
    const int32_t width = FrameWidth();
    SetRowStride(width);
    SetBounds(170, 90, width, MinimumHeight);
    const int32_t h = Height();
    const int32_t handleHeight = GumpArtSizeOf(HeightResizeHandle::Art).height;
    // The track value follows the dialog's height, which is why Resize later shifts the track end
    // by the change in height.
    thumb_ = new Thumb(ThumbX, TrackTop, true, h - handleHeight - TrackBottomMargin, this, ThumbArt);
    ok_ = new Button(
        OkX, h - ButtonsAboveBottom, ButtonType::Push, 0,
        [](Gump* dialog) { static_cast<EscalateGump*>(dialog)->OnControlCommand(OkId); }, 2074, 2075, 0);
    ok_->SetHoverArt(2076);
    ok_->SetId(OkId, false);
    ok_->Link(this);
    cancel_ = new Button(
        CancelX, h - ButtonsAboveBottom, ButtonType::Push, 0,
        [](Gump* dialog) { static_cast<EscalateGump*>(dialog)->OnControlCommand(CancelId); }, 2071, 2072, 0);
    cancel_->SetHoverArt(2073);
    cancel_->SetId(CancelId, false);
    cancel_->Link(this);
    resize_ = new HeightResizeHandle(HandleX, h - handleHeight - 3, MinimumHeight);
    resize_->Link(this);
    // The child pointers are all set by now; Layout moves the buttons and the handle and places
    // the thumb, so it has to come last.
    Link(nullptr);
    Layout();
}

// OK sends before it closes, and SendEscalation closes the page view as well. Cancel touches this
// dialog alone.
void EscalateGump::OnControlCommand(int32_t id) {
    if (id == OkId) {
        SendEscalation(code_, text_);
        Close();
    } else if (id == CancelId) {
        Close();
    }
}

// The 160 is PromptLeft (90) plus the 70 pixels Redraw's clip leaves free on the right. Redraw
// wraps the prompt at the same width; if the two differ, the box no longer sits below the last
// prompt line.
int32_t EscalateGump::PromptHeight() const {
    const DialogFont font;
    return WrappedHeight(Prompt, Width() - 160);
}

// With scroll_ 0 and a prompt 30 pixels high, the box starts at 60 + 1 + 30 + 35 = 126 and the
// text at 176. Scrolled by 20, they start at 106 and 156.
int32_t EscalateGump::BoxTop() const {
    return ViewTop + 1 - scroll_ + PromptHeight() + BoxBelowPrompt;
}

int32_t EscalateGump::TextTop() const {
    return BoxTop() + TextBelowBoxTop;
}

void EscalateGump::Layout() {
    const int32_t h = Height();
    const int32_t handleHeight = GumpArtSizeOf(HeightResizeHandle::Art).height;
    ok_->MoveTo(OkX, h - ButtonsAboveBottom, false);
    cancel_->MoveTo(CancelX, h - ButtonsAboveBottom, false);
    resize_->MoveTo(HandleX, h - handleHeight - 3, false);
    CreateLayerPicture(0);
    UpdateScrollRange();
    Redraw();
}

// The thumb's track follows the height really gained, after the limit is applied: asking for 250
// at height 300 leaves both the dialog and the track as they were.
void EscalateGump::Resize(int32_t width, int32_t height, int32_t) {
    const int32_t before = Height();
    SetRowStride(std::max(width, FrameWidth()));
    SetBounds(Left(), Top(), std::max(width, FrameWidth()), std::max(height, MinimumHeight));
    thumb_->MoveTrackEndBy(Height() - before);
    Layout();
}

void EscalateGump::UpdateScrollRange() {
    const DialogFont font;
    // The text starts at BoxLeftX (40), so this width ends it at Width() - 50, 5 pixels inside
    // BoxRight(). Redraw and FollowCaret must wrap at the same width.
    const int32_t wrap = std::max(Width() - 90, 1);
    int32_t endX = 0, endY = 0;
    GetUnicodeWrappedCharPos(static_cast<int32_t>(text_.size()), text_.c_str(), wrap, &endX, &endY);
    // Everything from the prompt to the last line of the text (or the empty line after a closing
    // Enter), unscrolled, less what the view shows.
    const int32_t textHeight = std::max(WrappedHeight(text_, wrap), endY + LineHeight());
    // TextTop() already has scroll_ taken off, so adding it back gives the unscrolled place. At
    // height 300 the view ends at 230; a text top of 176 and 80 pixels of text give a range of 26.
    // Text that fits gives 0, which also brings scroll_ back to 0.
    scrollRange_ = std::max(TextTop() + scroll_ + textHeight - (Height() - ViewBottomMargin), 0);
    scroll_ = std::clamp(scroll_, 0, scrollRange_);
    PlaceThumb();
}

// The range is renewed first because it caps the new offset. A caret line ending 12 pixels below
// the view adds 12 to scroll_; a caret line higher up leaves the offset alone.
void EscalateGump::FollowCaret() {
    UpdateScrollRange();
    const DialogFont font;
    int32_t caretX = 0, caretY = 0;
    GetUnicodeWrappedCharPos(static_cast<int32_t>(caret_), text_.c_str(), std::max(Width() - 90, 1), &caretX,
                             &caretY);
    const int32_t below = TextTop() + caretY + LineHeight() - (Height() - ViewBottomMargin);
    if (below > 0) {
        scroll_ = std::min(scroll_ + below, scrollRange_);
        PlaceThumb();
    }
}

void EscalateGump::PlaceThumb() {
    thumb_->SetPosition(scroll_, scrollRange_);
}

void EscalateGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Without this, pieces drawn at the previous scroll offset would remain in the picture.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    DrawGumpStrip(FrameArt, 2, *picture, GumpArtSizeOf(TopPieceArt).height - 1,
                  GumpArtSizeOf(HeightResizeHandle::Art).height);
    const DialogFont font;
    const int32_t w = Width();
    const int32_t viewBottom = Height() - ViewBottomMargin;
    const uint16_t colour = InScreenLayout(TextColour);
    Painter painter(picture->View());
    // The frame is drawn unclipped; from here on the clip keeps scrolled content below the frame's
    // top and above the buttons.
    painter.SetClip({PromptLeft, ViewTop, w - 70, viewBottom});
    DrawUnicodeTextWrappedStyled(painter, std::max(w - 160, 1), Prompt, PromptLeft, ViewTop + 1 - scroll_,
                                 colour, false);

    painter.SetClip({0, ViewTop, w, viewBottom});
    const int32_t boxTop = BoxTop();
    const int32_t leftWidth = GumpArtSizeOf(BoxLeftArt).width;
    const int32_t rightWidth = GumpArtSizeOf(BoxRightArt).width;
    const int32_t middleWidth = GumpArtSizeOf(BoxMiddleArt).width;
    const int32_t rightX = BoxRight() - rightWidth;
    DrawGumpArt(painter, Blit_CopyKeyed, BoxLeftArt, BoxLeftX, boxTop);
    // A width of 0 would never advance x, so the loop is skipped. The narrower clip cuts the last
    // tile at the right end piece: with 100 pixels to fill and tiles of 30, the fourth shows only
    // 10.
    if (middleWidth > 0) {
        painter.SetClip({BoxLeftX + leftWidth, ViewTop, std::max(rightX, BoxLeftX + leftWidth), viewBottom});
        for (int32_t x = BoxLeftX + leftWidth; x < rightX; x += middleWidth) {
            DrawGumpArt(painter, Blit_CopyKeyed, BoxMiddleArt, x, boxTop);
        }
        painter.SetClip({0, ViewTop, w, viewBottom});
    }
    DrawGumpArt(painter, Blit_CopyKeyed, BoxRightArt, rightX, boxTop);

    const int32_t wrap = std::max(w - 90, 1);
    const int32_t textTop = boxTop + TextBelowBoxTop;
    DrawUnicodeTextWrappedStyled(painter, wrap, text_.c_str(), BoxLeftX, textTop, colour, false);
    if (editing_) {
        int32_t caretX = 0, caretY = 0;
        GetUnicodeWrappedCharPos(static_cast<int32_t>(caret_), text_.c_str(), wrap, &caretX, &caretY);
        DrawUnicodeText(painter, u"_", BoxLeftX + caretX, textTop + caretY, colour);
    }
}

bool EscalateGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void EscalateGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(true);
    moving_ = true;
    // The pressed point is kept in the dialog's own coordinates, so a drag moves the dialog by as
    // far as the pointer has left that point.
    pressX_ = x;
    pressY_ = y;
}

void EscalateGump::OnMouseDrag(int32_t x, int32_t y) {
    if (moving_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

// A release starts editing after a drag as well as after a plain click, with the caret at the end
// of the text wherever the click fell.
void EscalateGump::OnLButtonUp(int32_t, int32_t) {
    moving_ = false;
    ReleaseMouseCapture(this);
    editing_ = true;
    caret_ = text_.size();
    SetKeyboardFocus(this);
    Redraw();
}

void EscalateGump::OnKeyboardFocusLost() {
    editing_ = false;
    Redraw();
}

void EscalateGump::OnScroll(int32_t position, int32_t range, Gump*) {
    // Scales the reported position to the dialog's own range: position 30 of 120 with scrollRange_
    // 80 gives 20. The product is taken in 64 bits so that it cannot overflow, and a range of 0 is
    // kept out of the division.
    scroll_ = range > 0 ? static_cast<int32_t>(static_cast<int64_t>(position) * scrollRange_ / range) : 0;
    scroll_ = std::clamp(scroll_, 0, scrollRange_);
    Redraw();
}

// Cases that break go on to FollowCaret and Redraw; those that return have nothing left to update.
void EscalateGump::OnKey(int key) {
    if (!editing_) {
        return;
    }
    switch (key) {
    case KeyBackspace:
        if (caret_ > 0) {
            // caret_ is the index of the character after the caret, so it steps back first and
            // erases there: in "abc" with caret_ 2, the b goes and caret_ becomes 1.
            text_.erase(--caret_, 1);
        }
        break;
    case KeyDelete:
        if (caret_ < text_.size()) {
            text_.erase(caret_, 1);
        }
        break;
    case KeyLeft:
        caret_ -= caret_ > 0 ? 1 : 0;
        break;
    case KeyRight:
        caret_ += caret_ < text_.size() ? 1 : 0;
        break;
    case KeyHome:
    case KeyUp:
        caret_ = 0;
        // Goes to the very top so that the prompt shows again; FollowCaret would not do this, as
        // it only scrolls downwards.
        scroll_ = 0;
        PlaceThumb();
        Redraw();
        return;
    case KeyEnd:
    case KeyDown:
        caret_ = text_.size();
        break;
    case KeyEscape:
        // Editing ends through the focus loss; the text stays.
        ClearKeyboardFocus();
        editing_ = false;
        Redraw();
        return;
    case KeyTab:
        return;
    default: {
        // The key must fit in one UTF-16 unit, and a text already at TextLimit takes no more.
        if (key <= 0 || key > 0xFFFF || text_.size() >= TextLimit) {
            return;
        }
        // Enter goes in as its own key value without a glyph test. Other keys need a glyph in the
        // dialog's font, which has to be the one set while asking.
        bool insertable = key == KeyEnter;
        if (!insertable) {
            const DialogFont font;
            insertable = UnicodeFontHasGlyph(static_cast<char16_t>(key));
        }
        if (!insertable) {
            return;
        }
        text_.insert(caret_++, 1, static_cast<char16_t>(key));
        break;
    }
    }
    FollowCaret();
    Redraw();
}
