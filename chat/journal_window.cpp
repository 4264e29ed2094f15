/*
 * Shows the journal as a scrolling window with a text area, a thumb and a row of buttons. A new
 * line, a button, the track, the thumb or a resize changes scroll_, which alone holds the view's
 * place; then the thumb is placed if needed and the text drawn over a saved copy of the frame.
 * Moving the view by hand presses the follow toggle, and while it is pressed new lines leave the
 * view where it stands. Mouse presses are only noted when they arrive; OnIdle later turns them
 * into track paging or a window drag.
 */
#include "chat/journal_window.h"

#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/button.h"
#include "ui/gump_strip.h"
#include "ui/height_resize_handle.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"

#include <algorithm>

namespace {

constexpr int32_t FrameArt = 2080;
constexpr int32_t TitleArt = 2090;
constexpr int32_t RuleArt = 2091;
constexpr int32_t FollowPressedArt = 2092;
constexpr int32_t MinimiseArt = 2093;
constexpr int32_t MinimisedArt = 2096;
constexpr int32_t ScrollUpArt = 2084;
constexpr int32_t ScrollDownArt = 2085;
// The close box the conference window also wears: the journal keeps out of the way of right clicks,
// so a player closes it here.
constexpr int32_t CloseBoxArt = 2708, CloseBoxPressedArt = 2709;
constexpr int32_t CloseBoxX = 249, CloseBoxBelowMinimise = 12;
constexpr int32_t ThumbArt = 31;
constexpr int32_t ThumbX = 256;
// Also the highest place TrackClick gives the thumb when a press aims above it.
constexpr int32_t TrackTop = 72;
// Counted in journal lines, not pixels; ScrollStep is the pixel step of the arrow buttons.
constexpr int32_t TrackStep = 10;
// Index into a hue's colours, used for Unicode lines; ASCII lines hand their hue number to the
// font instead.
constexpr int32_t ShadeOfText = 30;
constexpr int32_t MaxWindowHeight = 4096;

int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return width;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

// Rounds the frame art's width up to a multiple of 8: art 265 wide gives (265 + 7) / 8 * 8 = 272.
// Width 0 gives 8, so the window always has some width.
int32_t FixedWidth() {
    return std::max((ArtWidth(FrameArt) + 7) / 8 * 8, 8);
}

// Button callbacks receive a plain Gump; this yields null when it is absent or not a text gump, so
// they test the result before use.
TextGump* WindowOf(Gump* window) {
    return window != nullptr ? gump_cast<TextGump>(window) : nullptr;
}

} // namespace

// The measuring callback reads area_ through this each time it is called, so area_ must be set
// before the first scroll, and line heights follow later changes of it by themselves.
TextGump::TextGump(int32_t x, int32_t y)
    : Gump(x, y, nullptr, 2, 0, 0),
      scroll_([this](const JournalEntry& entry) { return EntryHeight(entry); }) {
    AddKind(GumpKind::TextGump);
    AddKind(GumpKind::KeptByServerClose);
    SetTypeName("text gump");
    const int32_t width = FixedWidth();
    const int32_t height = MinimumHeight;
    // One stride has to serve both pictures, so it takes the wider of the open window and the
    // minimised one.
    SetRowStride(std::max(width, ArtWidth(MinimisedArt)));
    SetBounds(x, y, width, height);
    SetMinimisedSize(ArtWidth(MinimisedArt), ArtHeight(MinimisedArt));
    // Layer 1 holds the minimised picture, drawn once here; layer 0 is the open window and is
    // redrawn as the text changes.
    if (Image16* minimised = CreateLayerPicture(1)) {
        Painter painter(minimised->View());
        DrawGumpArt(painter, Blit_CopyKeyed, MinimisedArt, 0, 0);
    }
    CreateLayerPicture(0);
    // Left, top, right, bottom, with right and bottom exclusive. At the minimum height of 300 the
    // bottom is 223, which leaves 155 rows for text. OnResize repeats the same 54 and 77, so
    // change them together.
    area_ = {38, 68, width - 54, height - 77};
    const int32_t resizeHeight = ArtHeight(HeightResizeHandle::Art);
    thumb_ = new Thumb(ThumbX, TrackTop, true, height - resizeHeight - 56, this, ThumbArt);
    auto* minimise = new Button(
        137, 0, ButtonType::Push, 0, [](Gump* window) { window->Minimize(); }, MinimiseArt, MinimiseArt, 0);
    minimise->Link(this);
    auto* resize = new HeightResizeHandle(137, height - resizeHeight - 3, MinimumHeight);
    resize->Link(this);
    // State 0 means following and 1 means paused. The callback runs for either change of the
    // toggle, hence the check of IsFollowing before jumping to the end.
    follow_ = new Button(
        233, height - resizeHeight - 52, ButtonType::Toggle, 0,
        [](Gump* parent) {
            // Released by the player: following again.
            if (TextGump* window = WindowOf(parent); window != nullptr && window->IsFollowing()) {
                window->Follow();
            }
        },
        0, FollowPressedArt, 0);
    follow_->Link(this);
    auto* up = new Button(
        249, 56, ButtonType::AutoRepeat, 0,
        [](Gump* parent) {
            if (TextGump* window = WindowOf(parent)) {
                window->ScrollBy(-ScrollStep);
            }
        },
        ScrollUpArt, ScrollUpArt, 0);
    up->Link(this);
    auto* down = new Button(
        249, height - resizeHeight - 52, ButtonType::AutoRepeat, 0,
        [](Gump* parent) {
            if (TextGump* window = WindowOf(parent)) {
                window->ScrollBy(ScrollStep);
            }
        },
        ScrollDownArt, ScrollDownArt, 0);
    down->Link(this);
    auto* close = new Button(
        CloseBoxX, ArtHeight(MinimiseArt) + CloseBoxBelowMinimise, ButtonType::Push, 0,
        [](Gump* window) { window->Close(); }, CloseBoxArt, CloseBoxPressedArt, 0);
    close->Link(this);
    // Paired with the removal in the destructor; a view left registered would leave the journal
    // pointing at a destroyed window.
    AddJournalView(this);
    // The frame must be drawn and saved before DrawContent, which copies it back under the text.
    RedrawFrame();
    ScrollToEnd();
    // The thumb shows at once where the view stands, not only after the next line arrives.
    PlaceThumb();
    DrawContent();
}

TextGump::~TextGump() {
    RemoveJournalView(this);
}

// Without a toggle the window counts as following.
bool TextGump::IsFollowing() const {
    return follow_ == nullptr || follow_->State() == 0;
}

void TextGump::Pause() {
    if (follow_ != nullptr) {
        follow_->SetState(1);
    }
}

void TextGump::Follow() {
    ScrollToEnd();
    PlaceThumb();
    DrawContent();
}

// An empty line is measured as a single space so that it still takes up a row. The floor of 1
// makes each line move the drawing position down in DrawContent.
int32_t TextGump::EntryHeight(const JournalEntry& entry) const {
    const int32_t wrap = std::max(area_.Width(), 1);
    int32_t width = 0, height = 0, third = 0;
    if (entry.unicode) {
        MeasureUnicodeTextWrapped(entry.wideText.empty() ? u" " : entry.wideText.c_str(), wrap, &width,
                                  &height, &third);
    } else {
        AsciiFont::MeasureTextWrapped(TextFont, entry.text.empty() ? " " : entry.text.c_str(), wrap, &width,
                                      &height, &third, 2);
    }
    return std::max(height, 1);
}

// Room is the text area less its last row and a margin of 4: at the minimum height 223 - 1 - 68 -
// 4 = 150 pixels.
void TextGump::ScrollToEnd() {
    scroll_.ToEnd((area_.bottom - 1) - area_.top - 4);
}

void TextGump::RedrawFrame() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    const int32_t minimiseHeight = ArtHeight(MinimiseArt);
    const int32_t resizeHeight = ArtHeight(HeightResizeHandle::Art);
    DrawGumpStrip(FrameArt, 2, *picture, minimiseHeight - 1, resizeHeight);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, TitleArt, 111, minimiseHeight + 10);
    DrawGumpArt(painter, Blit_CopyKeyed, RuleArt, 30, minimiseHeight + 34);
    DrawGumpArt(painter, Blit_CopyKeyed, RuleArt, 31, Height() - resizeHeight - 48);
    // Saved before any text is drawn. Anything added to the frame later than this is lost within
    // the text area at the next redraw.
    frame_ = picture->pixels;
}

void TextGump::DrawContent() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The sizes differ when the picture was recreated without RedrawFrame; the copy is then
    // skipped, as its row offsets would not fit.
    if (frame_.size() == picture->pixels.size()) {
        // Only the text area changes: the frame is copied back under it.
        const int32_t width = picture->width;
        const int32_t left = std::clamp(area_.left, 0, width);
        const int32_t right = std::clamp(area_.right, left, width);
        for (int32_t y = std::max(area_.top, 0); y < std::min<int32_t>(area_.bottom, picture->height); ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * width;
            std::copy(frame_.begin() + row + left, frame_.begin() + row + right,
                      picture->pixels.begin() + row + left);
        }
    }
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        return;
    }
    Painter painter(picture->View());
    painter.SetClip(area_);
    const int32_t wrap = std::max(area_.Width(), 1);
    // The top line starts above the area by its hidden pixels and the clip cuts them off: with an
    // offset of 5 and a top of 68 it is drawn from row 63.
    int32_t y = area_.top - scroll_.Offset();
    for (uint64_t number = scroll_.First(); number < journal.EndNumber(); ++number) {
        const JournalEntry& entry = *journal.EntryNumbered(number);
        if (entry.unicode) {
            // A negative result is raised to 0, since it serves as an index into the hue table.
            const int32_t hueEntry = std::max(HueEntryOf(static_cast<uint16_t>(entry.hue)), 0);
            const uint16_t colour = HueTable()[static_cast<size_t>(hueEntry)].colours[ShadeOfText];
            DrawUnicodeTextWrappedStyled(painter, wrap, entry.wideText.c_str(), area_.left, y, colour, false);
        } else {
            AsciiFont::DrawTextWrapped(painter, area_.left, y, TextFont, entry.hue, entry.text.c_str(), wrap,
                                       0, false);
        }
        y += EntryHeight(entry);
        if (y >= area_.bottom) {
            break;
        }
    }
}

void TextGump::PlaceThumb() {
    if (thumb_ != nullptr) {
        thumb_->SetPosition(scroll_.ThumbPosition(), scroll_.ThumbRange());
    }
}

void TextGump::OnJournalLineAdded() {
    if (IsFollowing()) {
        ScrollToEnd();
    } else {
        // While paused the view keeps its line, unless that line was the oldest and has just been
        // dropped.
        scroll_.KeepInJournal();
    }
    PlaceThumb();
    DrawContent();
}

// The thumb is already where the position came from, so it is not placed again; only the text is
// redrawn.
void TextGump::OnScroll(int32_t position, int32_t range, Gump*) {
    Pause();
    if (TheJournal().entries.empty()) {
        return;
    }
    scroll_.FromThumb(position, range);
    DrawContent();
}

// Pauses even when the journal is empty. Reaching the newest line this way does not resume
// following; that takes a release of the toggle.
void TextGump::ScrollBy(int32_t pixels) {
    Pause();
    if (TheJournal().entries.empty()) {
        return;
    }
    scroll_.ScrollBy(pixels);
    PlaceThumb();
    DrawContent();
}

// Pages towards the press, and if the thumb overshoots it, puts the thumb at the press and takes
// the view from there. With the thumb at 150 a press at y 108 aims for 100; if paging leaves the
// thumb at 90, it is moved back to 100 and OnScroll sets the view. A held press repeats this until
// the thumb's top equals the target, when neither branch applies.
void TextGump::TrackClick(int32_t, int32_t y) {
    if (TheJournal().entries.empty() || thumb_ == nullptr) {
        return;
    }
    Pause();
    const int32_t target = y - 8;
    scroll_.KeepInJournal();
    if (target < thumb_->Top()) {
        scroll_.Page(-TrackStep);
        PlaceThumb();
        if (thumb_->Top() < target) {
            thumb_->MoveBy(0, std::max(target, TrackTop) - thumb_->Top(), false);
            OnScroll(thumb_->Position(), thumb_->Range(), thumb_);
        }
    } else if (target > thumb_->Top()) {
        scroll_.Page(TrackStep);
        PlaceThumb();
        if (thumb_->Top() > target) {
            thumb_->MoveBy(0, target - thumb_->Top(), false);
            OnScroll(thumb_->Position(), thumb_->Range(), thumb_);
        }
    }
    DrawContent();
}

// The requested width is ignored. Growing from 300 to 360 gives a shift of 60: controls whose top
// lies below 150, half the old height, move down with the bottom edge, the others stay, and the
// thumb only gets a longer track.
void TextGump::OnResize(int32_t, int32_t height) {
    const int32_t width = FixedWidth();
    height = std::clamp(height, MinimumHeight, MaxWindowHeight);
    const int32_t shift = height - Height();
    if (shift == 0) {
        return;
    }
    // Taken before SetBounds, because the children still stand where the old height put them.
    const int32_t middle = Height() / 2;
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child == thumb_) {
            thumb_->MoveTrackEndBy(shift);
        } else if (child->Top() > middle) {
            child->MoveBy(0, shift, false);
        }
    }
    SetBounds(Left(), Top(), width, height);
    // The new height needs a new picture, so the frame and the text both have to be drawn again
    // below.
    CreateLayerPicture(0);
    area_.right = width - 54;
    area_.bottom = height - 77;
    RedrawFrame();
    if (IsFollowing()) {
        ScrollToEnd();
    }
    PlaceThumb();
    DrawContent();
}

void TextGump::Draw(Painter& painter) {
    if (!IsMinimised()) {
        // The window and its controls.
        Gump::Draw(painter);
        return;
    }
    const Image16* picture = LayerPicture(1);
    if (!IsVisible() || picture == nullptr) {
        return;
    }
    const Rect screen = ScreenRect();
    const int32_t width = std::min<int32_t>(ShownWidth(), picture->width);
    const int32_t height = std::min<int32_t>(ShownHeight(), picture->height);
    painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, width, height}), screen.left, screen.top);
}

bool TextGump::HitTest(int32_t x, int32_t y) const {
    if (!IsMinimised()) {
        return HitTestSurface(x, y);
    }
    const Image16* picture = LayerPicture(1);
    // The range checks come before PixelAt so that it is asked only about pixels inside the
    // picture. Pixels of value 0 do not count as hit.
    return !IsHitTestDisabled() && picture != nullptr && x >= 0 && y >= 0 && x < ShownWidth() &&
           y < ShownHeight() && x < picture->width && y < picture->height && picture->PixelAt(x, y) != 0;
}

// clickState_ is 0 when idle, 1 after a first press and 2 after a second one that came before
// OnIdle let the double-click time run out. Starting repeat_ at 1 makes a press on the track page
// at the next idle call.
void TextGump::OnLButtonDown(int32_t x, int32_t y) {
    press_ = {x, y};
    held_ = true;
    repeat_ = 1;
    BringToFront(false);
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        clickTime_ = CurrentTick();
    }
}

void TextGump::OnIdle() {
    if (held_ && !dragging_ && press_.x >= Width() - 48 && press_.x <= Width() - 25 &&
        press_.y >= area_.top && press_.y < area_.bottom) {
        // Pages on odd counts only, so a held press moves the view on every second idle call.
        if (repeat_ % 2 == 1) {
            TrackClick(press_.x, press_.y);
        }
        ++repeat_;
    }
    // Once the double-click time has passed, a button still held starts a drag and one already
    // released does nothing. Until then the window does not move, so a double click cannot shift
    // it.
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), clickTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        clickState_ = 0;
        dragging_ = held_;
    }
}

void TextGump::OnMouseDrag(int32_t x, int32_t y) {
    if (dragging_) {
        // press_ stays as it was: the coordinates are relative to the window, so the grabbed point
        // returns under the pointer after each move.
        MoveBy(x - press_.x, y - press_.y, true);
    }
}

void TextGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void TextGump::OnLButtonUp(int32_t, int32_t) {
    held_ = false;
    // The release that ends a drag never restores the window; only the second click on the
    // minimised picture does.
    if (dragging_) {
        dragging_ = false;
    } else if (clickState_ == 2 && IsMinimised()) {
        clickState_ = 0;
        Restore();
    }
    ReleaseMouseCapture(this);
}
