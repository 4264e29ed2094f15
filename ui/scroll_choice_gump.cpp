/*
 * Runs pop-up and embedded choice lists, from storing entries to reporting the one chosen. A press
 * only records its point; the next idle call or the release passes that point to Activate, which
 * maps it to an entry and hands the value and text to the owner control. The scrolling list then
 * closes, and its Finish tells the notify target or carries the login flow on, whereas the panel
 * stays open for further choices. Adding entries or changing marks and notices does not repaint,
 * so callers follow such changes with Redraw.
 */
#include "ui/scroll_choice_gump.h"

#include "display/cursor.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/account_session.h"
#include "resources/ascii_font.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "ui/gump_art_drawing.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "ui/waiting_gump.h"

#include <algorithm>
#include <cstdio>

namespace {

int32_t ArtHeight(int32_t id) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(id, &width, &height);
    return height;
}

// The arrows report their id to the list's command operation.
void PassIdToList(Gump* list) {
    if (list != nullptr) {
        list->OnCommand(list->buttonValue);
    }
}

template <class Text> Text Cut(Text text) {
    // Taking the smaller size matters because resize would otherwise pad a short text with null
    // characters.
    text.resize(std::min(text.size(), ChoiceEntry::MaxText));
    return text;
}

} // namespace

ChoiceList::ChoiceList(int32_t x, int32_t y, int32_t width, int32_t height, Gump* notifyTarget, Gump* owner,
                       int32_t font, bool wideText)
    : Gump(x, y, nullptr, 1, std::max(width, 1), std::max(height, 1)), font_(font), wideText_(wideText) {
    // Redraw is still pure virtual while this constructor runs, so each derived constructor paints
    // once its own layout is set.
    owner_ = owner;
    notifyTarget_ = notifyTarget;
    SetRowStride(Width());
    CreateLayerPicture(0);
    int32_t textWidth = 0, textHeight = 0;
    AsciiFont::MeasureText(font, "Aq", &textWidth, &textHeight, &baseline_);
    // A missing font must not divide the rows by zero.
    lineHeight_ = std::max(textHeight, 1);
}

void ChoiceList::AddEntry(int32_t value, const char* text, uint16_t hue, const char* secondText,
                          const char* thirdText) {
    if (count_ >= MaxEntries) {
        return;
    }
    // A null text leaves whatever the slot held before, so refilling a list from the start takes
    // ClearEntries for the texts as well as ClearCount for the count.
    ChoiceEntry& entry = entries_[static_cast<size_t>(count_++)];
    entry.value = value;
    entry.hue = hue;
    if (text != nullptr) {
        entry.text = Cut(std::string(text));
    }
    if (secondText != nullptr) {
        entry.secondText = Cut(std::string(secondText));
    }
    if (thirdText != nullptr) {
        entry.thirdText = Cut(std::string(thirdText));
    }
}

void ChoiceList::AddEntry(int32_t value, const char16_t* wideText, uint16_t hue) {
    if (count_ >= MaxEntries) {
        return;
    }
    ChoiceEntry& entry = entries_[static_cast<size_t>(count_++)];
    entry.value = value;
    entry.hue = hue;
    if (wideText != nullptr) {
        entry.wideText = Cut(std::u16string(wideText));
    }
}

void ChoiceList::ClearEntries() {
    for (ChoiceEntry& entry : entries_) {
        entry.text.clear();
        entry.wideText.clear();
        entry.secondText.clear();
        entry.thirdText.clear();
    }
}

void ChoiceList::SetNotice(const char* text) {
    notice_ = text != nullptr ? text : "";
}

bool ChoiceList::HitTest(int32_t x, int32_t y) const {
    // The whole rectangle takes the pointer, whatever has been drawn at that point.
    return !IsHitTestDisabled() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

int32_t ChoiceList::EntryAt(int32_t x, int32_t y, int32_t rightEdge) const {
    if (x < list_.left || x > rightEdge || y < list_.top || y > list_.bottom) {
        return -1;
    }
    const int32_t entry = firstVisible_ + (y - list_.top) / lineHeight_;
    return entry < count_ ? entry : -1;
}

void ChoiceList::OnMouseHover(int32_t x, int32_t y) {
    SetCursorKind(CursorKindNormal);
    const int32_t entry = EntryAt(x, y, HoverRightEdge());
    // Hover calls can repeat over the same line, so the picture is repainted only when the entry
    // changes.
    if (entry != hovered_) {
        hovered_ = entry;
        Redraw();
    }
}

void ChoiceList::OnLButtonDown(int32_t x, int32_t y) {
    pressX_ = x;
    pressY_ = y;
    pending_ = true;
    // Starting at 1 lets the first idle call reach 2 and choose at once. OnIdle then resets the
    // counter to 0, so the following call counts 1 and passes, and the one after it chooses again.
    repeat_ = 1;
    choseSincePress_ = false;
    BringToFront(false);
}

// A tap releases the button before the loop's next idle call: the release makes its choice, so
// that every click counts however short.
void ChoiceList::OnLButtonUp(int32_t, int32_t) {
    const bool unchosen = pending_ && !choseSincePress_;
    pending_ = false;
    if (unchosen) {
        choseSincePress_ = true;
        // The choice is made where the button went down, even if the pointer has moved since. Both
        // flags are settled beforehand, so nothing that Activate sets off finds the press still
        // waiting.
        Activate(pressX_, pressY_);
    }
    ReleaseMouseCapture(this);
}

void ChoiceList::OnIdle() {
    if (!pending_ || ++repeat_ < 2) {
        return;
    }
    repeat_ = 0;
    choseSincePress_ = true;
    Activate(pressX_, pressY_);
    // Activate may have closed the list, and a closed list must not go on choosing while the
    // button is held.
    if (IsClosed()) {
        pending_ = false;
    }
}

void ChoiceList::HandToOwner(const ChoiceEntry& entry) {
    // The owner is held weakly and may be gone by now; then nothing is stored and the target is
    // not told.
    auto* owner = gump_cast<InputControl>(owner_.Get());
    if (owner == nullptr) {
        return;
    }
    owner->SetNumericValue(entry.value);
    owner->SetText(entry.text);
    owner->Redraw();
    // The target is told last, so that it finds the new value and text already in the control.
    if (Gump* target = notifyTarget_.Get()) {
        target->OnChildChanged(owner);
    }
}

void ChoiceList::DrawEntries(Image16& picture, bool markers, int32_t hoverHue, bool allHovered,
                             const ChoiceRect* second, const ChoiceRect* third) {
    Painter painter(picture.View());
    const Rect whole{0, 0, Width(), Height()};
    if (!notice_.empty()) {
        painter.SetClip(whole);
        AsciiFont::DrawTextWrapped(painter, 28, Height() - 88, NoticeFont, 0, notice_.c_str(), Width() - 40,
                                   0, false);
    }
    const auto clipTo = [&painter](const ChoiceRect& area) {
        // ChoiceRect includes its right and bottom edges while the painter's clip excludes them,
        // hence the added 1.
        painter.SetClip({area.left, area.top, area.right + 1, area.bottom + 1});
    };
    // A line that starts above the bottom edge is drawn even if it does not fit whole; the clip
    // cuts off the rest.
    for (int32_t index = firstVisible_, top = list_.top; index < count_ && top < list_.bottom;
         ++index, top += lineHeight_) {
        const ChoiceEntry& entry = entries_[static_cast<size_t>(index)];
        if (markers) {
            // The markers start at x 26, 40 and 54, left of the server list's text column at 74,
            // so the list's own clip would hide them. A marked value of -1 stands for no mark.
            painter.SetClip(whole);
            for (size_t k = 0; k < marked_.size(); ++k) {
                if (marked_[k] != -1 && entry.value == marked_[k]) {
                    DrawGumpArt(painter, Blit_CopyKeyed, MarkerArts[k], MarkerX[k], top + 10);
                }
            }
        }
        // Hovering outranks the entry's own hue, which outranks the default.
        const int32_t hue = allHovered || index == hovered_ ? hoverHue
                            : entry.hue != 0                ? entry.hue
                                                            : DefaultHue;
        const int32_t pen = top + baseline_;
        clipTo(list_);
        if (wideText_) {
            AsciiFont::DrawUnicodeAsAscii(painter, list_.left, pen, font_, hue, entry.wideText.c_str());
        } else {
            AsciiFont::DrawTextEllipsis(painter, list_.left, pen, font_, hue, entry.text.c_str());
        }
        if (second != nullptr && third != nullptr) {
            clipTo(*second);
            AsciiFont::DrawTextEllipsis(painter, second->left, pen, font_, hue, entry.secondText.c_str());
            clipTo(*third);
            AsciiFont::DrawTextEllipsis(painter, third->left, pen, font_, hue, entry.thirdText.c_str());
        }
    }
}

ScrollChoiceGump::ScrollChoiceGump(Gump* notifyTarget, int32_t frameArt, int32_t x, int32_t y, int32_t width,
                                   int32_t height, InputControl* owner, bool serverListMode, bool wideText)
    : ChoiceList(x, y, width, height, notifyTarget, owner, Font, wideText), frameArt_(frameArt),
      serverList_(serverListMode), cancelled_(serverListMode) {
    SetTypeName("scrollchoice gump");
    const int32_t w = Width(), h = Height();
    scrollX_ = w - 19;
    scrollTop_ = 1;
    if (serverList_) {
        // At 640 x 480 the names take x 74 to 490, the other two columns 500 to 550 and 560 to
        // 610, and the rows y 10 to 413, which leaves the bottom strip to the text field and the
        // sort buttons.
        list_ = {74, 10, w - 150, h - 67};
        second_ = {w - 140, 10, w - 90, h - 67};
        third_ = {w - 80, 10, w - 30, h - 67};
        scrollBottom_ = h - 68;
    } else {
        list_ = {20, 10, w - 20, h - 30};
        scrollBottom_ = h - 20;
    }
    up_ =
        new Button(scrollX_ - 1, scrollTop_, ButtonType::AutoRepeat, 0, PassIdToList, UpArt, UpPressedArt, 0);
    // OnCommand tells the arrows apart by these ids: 0 steps up and 1 steps down.
    up_->SetId(0, true);
    up_->Link(this);
    down_ = new Button(scrollX_ - 1, scrollBottom_, ButtonType::AutoRepeat, 0, PassIdToList, DownArt,
                       DownPressedArt, 0);
    down_->SetId(1, true);
    down_->Link(this);
    thumb_ = new Thumb(scrollX_ - 1, scrollTop_ + 21, true, scrollBottom_, this, ThumbArt);
    if (serverList_) {
        serverField_ =
            new UnicodeInputControl(0, h - 40, 160, 30, EntryMode::Text, 31, 1, WhiteHue, true, false, false);
        WideString text;
        GetCliloc(text, ServerFieldText, 1);
        serverField_->SetText(text.c_str() != nullptr ? text.c_str() : u"");
        serverField_->Link(this);
        constexpr std::array<int32_t, 3> left = {80, 188, 296};
        constexpr std::array<int32_t, 3> arts = {2363, 2366, 2369};
        constexpr std::array<int32_t, 3> tooltips = {100060, 100059, 100058};
        for (size_t k = 0; k < sortButtons_.size(); ++k) {
            // Each button uses three consecutive arts: 2363 normal, 2364 pressed and 2365 under
            // the pointer for the first. The callback stays null until SetServerListActions
            // supplies it.
            auto* button = new Button(left[k], h - 40, ButtonType::Push, 0, nullptr, arts[k], arts[k] + 1, 0);
            button->SetHoverArt(arts[k] + 2);
            button->SetTooltipId(tooltips[k]);
            button->Link(this);
            sortButtons_[k] = button;
        }
    }
    // This has to follow the creation of the up arrow, whose height Redraw reads to find the top
    // of the track.
    Redraw();
}

ScrollChoiceGump::~ScrollChoiceGump() {
    // Covers a list destroyed without having been closed; after a normal close, finished_ turns
    // this call into nothing.
    Finish();
}

void ScrollChoiceGump::SetServerListActions(const ServerListActions& actions) {
    actions_ = actions;
    for (size_t k = 0; k < sortButtons_.size(); ++k) {
        // The buttons exist only in server-list mode and are null otherwise.
        if (sortButtons_[k] != nullptr) {
            sortButtons_[k]->SetCallback(actions.sort[k]);
        }
    }
}

void ScrollChoiceGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    // The frame leaves the rightmost 20 columns to the scroll bar, and in a server list the lowest
    // 45 rows to the field and buttons.
    DrawNinePieceFrame(0, 0, Width() - 20, serverList_ ? Height() - 45 : Height(), frameArt_, *picture, true);

    Painter painter(picture->View());
    const int32_t trackTop = scrollTop_ + up_->Height();
    const int32_t bottomTop = scrollBottom_ - ArtHeight(BottomArt);
    painter.SetClip({0, 0, Width(), Height()});
    DrawGumpArt(painter, Blit_CopyKeyed, BottomArt, scrollX_, bottomTop);
    const int32_t middleTop = trackTop + ArtHeight(TopArt);
    // The clip keeps the last track tile off the bottom piece; in a very short list the maximum
    // makes it empty rather than inverted.
    painter.SetClip({0, middleTop, Width(), std::max(bottomTop, middleTop)});
    const int32_t step = ArtHeight(TrackArt);
    for (int32_t row = middleTop; step > 0 && row < bottomTop; row += step) {
        DrawGumpArt(painter, Blit_CopyKeyed, TrackArt, scrollX_, row);
    }
    painter.SetClip({0, 0, Width(), Height()});
    DrawGumpArt(painter, Blit_CopyKeyed, TopArt, scrollX_, trackTop);

    DrawEntries(*picture, serverList_, serverList_ ? ServerHoverHue : HoverHue, false,
                serverList_ ? &second_ : nullptr, serverList_ ? &third_ : nullptr);
}

void ScrollChoiceGump::PlaceThumb() {
    // The last entry may become the first visible one, so positions run from 0 to count_ - 1. With
    // one entry or none the range is still 1, never 0.
    thumb_->SetPosition(firstVisible_, std::max(count_ - 1, 1));
}

void ScrollChoiceGump::ScrollStep(bool down) {
    // Scrolling down stops once the last entry is at the top. An empty list passes neither test,
    // as 0 >= -1 and 0 <= 0 both return here.
    if (down ? firstVisible_ >= count_ - 1 : firstVisible_ <= 0) {
        return;
    }
    firstVisible_ += down ? 1 : -1;
    Redraw();
    PlaceThumb();
}

void ScrollChoiceGump::OnCommand(int32_t id) {
    ScrollStep(id == 1);
}

void ScrollChoiceGump::OnScroll(int32_t position, int32_t range, Gump*) {
    // An empty list has to leave here, because the clamp below would get an upper bound of -1
    // under its lower bound of 0.
    if (range <= 0 || count_ == 0) {
        return;
    }
    // The product is taken in 64 bits so that a large position cannot overflow. With 10 entries,
    // position 45 of 90 gives entry 5, and position 90 gives 10, which is clamped to 9.
    const int64_t entry = int64_t{position} * count_ / range;
    firstVisible_ = static_cast<int32_t>(std::clamp<int64_t>(entry, 0, count_ - 1));
    Redraw();
}

void ScrollChoiceGump::Activate(int32_t x, int32_t y) {
    // Only the first column chooses, although in a server list hovering highlights an entry as far
    // as the third.
    const int32_t index = EntryAt(x, y, list_.right);
    if (index == -1) {
        return;
    }
    const ChoiceEntry& entry = entries_[static_cast<size_t>(index)];
    // A live owner takes precedence over server-list mode. With neither, a press on an entry
    // changes nothing and the list stays open.
    if (owner_.Get() != nullptr) {
        HandToOwner(entry);
        Close();
        return;
    }
    if (!serverList_) {
        return;
    }
    // Must be cleared before Close, since Finish reads it to decide between the connecting box and
    // the main menu.
    cancelled_ = false;
    std::string name = entry.text;
    // For a name of nothing but spaces the search returns npos, and npos + 1 is 0, so the whole
    // name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    std::snprintf(TheAccountSession().ShardName, sizeof TheAccountSession().ShardName, "%s", name.c_str());
    if (actions_.selectServer != nullptr) {
        actions_.selectServer(entry.value);
    }
    Close();
}

void ScrollChoiceGump::OnMouseLeave() {
    if (hovered_ != -1) {
        hovered_ = -1;
        Redraw();
    }
}

void ScrollChoiceGump::OnRButtonUp(int32_t, int32_t) {
    if (!rightClickCloses_) {
        return;
    }
    ReleaseMouseCapture(this);
    // An earlier choice may have cleared the flag, so it is set again for Finish and IsCancelled.
    cancelled_ = true;
    Close();
}

void ScrollChoiceGump::OnClosing() {
    Finish();
}

void ScrollChoiceGump::Finish() {
    if (finished_) {
        return;
    }
    // Set before any callback runs, so that a callback which closes or destroys this list cannot
    // start a second round.
    finished_ = true;
    Gump* target = notifyTarget_.Get();
    // The target hears of the closing only while the owner control still exists; a list made
    // without an owner closes silently.
    if (target != nullptr && owner_.Get() != nullptr) {
        target->OnPopupClosed();
    }
    if (!serverList_) {
        return;
    }
    if (cancelled_) {
        if (actions_.returnToMainMenu != nullptr) {
            actions_.returnToMainMenu();
        }
        return;
    }
    auto* box = new WaitingGump(0, 0, ConnectingText, nullptr, false, false, 0, true);
    // The box's first child is hidden, which leaves the message without its button.
    if (Gump* button = box->FirstChild()) {
        button->SetVisible(false);
    }
    // Linked without a parent, the box is a window of its own and outlives this list; the callback
    // receives it so that the login flow can close it later.
    box->Link(nullptr);
    if (actions_.keepConnectingNotice != nullptr) {
        actions_.keepConnectingNotice(box);
    }
}

// The panel draws its entries on a clear surface and no frame: the window it sits in shows through
// round the text (character creation's colour swatches lie under its colour labels).
CPanelChoiceGump::CPanelChoiceGump(int32_t x, int32_t y, int32_t width, int32_t height, Gump* notifyTarget,
                                   InputControl* owner, int32_t /*frameArt*/, bool wideText)
    : ChoiceList(x, y, width, height, notifyTarget, owner, Font, wideText) {
    SetTypeName("CPanelChoiceGump");
    // The edges are inclusive, so the last column and row are one less than the size.
    list_ = {0, 0, Width() - 1, Height() - 1};
    Redraw();
}

CPanelChoiceGump::~CPanelChoiceGump() {
    Finish();
}

void CPanelChoiceGump::Redraw() {
    if (Image16* picture = LayerPicture(0)) {
        // While the pointer is anywhere inside, every entry takes the hover hue, not just the one
        // under it.
        DrawEntries(*picture, true, HoverHue, pointerInside_, nullptr, nullptr);
    }
}

void CPanelChoiceGump::Activate(int32_t x, int32_t y) {
    const int32_t index = EntryAt(x, y, list_.right);
    if (index == -1) {
        return;
    }
    // The target can hear twice: first about the owner control, if there is one, then about the
    // panel itself. Since the panel stays open, holding the button repeats both.
    HandToOwner(entries_[static_cast<size_t>(index)]);
    if (Gump* target = notifyTarget_.Get()) {
        target->OnChildChanged(this);
    }
}

void CPanelChoiceGump::OnMouseHover(int32_t x, int32_t y) {
    const bool entering = !pointerInside_;
    pointerInside_ = true;
    const int32_t before = hovered_;
    ChoiceList::OnMouseHover(x, y);
    // The base class repaints only when the hovered entry changes. Entering over blank space
    // leaves it at -1, yet all the entries must still change hue.
    if (entering && hovered_ == before) {
        Redraw();
    }
}

void CPanelChoiceGump::OnMouseLeave() {
    pointerInside_ = false;
    hovered_ = -1;
    // Repainted even if no entry was hovered, because leaving returns every entry to its own hue.
    Redraw();
}

void CPanelChoiceGump::OnLButtonDown(int32_t x, int32_t y) {
    ChoiceList::OnLButtonDown(x, y);
    if (Gump* target = notifyTarget_.Get()) {
        // The target hears of the press itself, before any choice and even where no entry lies.
        target->OnChildChanged(this);
    }
}

void CPanelChoiceGump::OnRButtonUp(int32_t, int32_t) {
    // A right click only gives up the mouse capture; the panel stays open.
    ReleaseMouseCapture(this);
}

void CPanelChoiceGump::OnClosing() {
    Finish();
}

void CPanelChoiceGump::Finish() {
    if (finished_) {
        return;
    }
    // OnClosing and the destructor both lead here, and the flag lets the target hear of the
    // closing once at most.
    finished_ = true;
    Gump* target = notifyTarget_.Get();
    if (target != nullptr && owner_.Get() != nullptr) {
        target->OnPopupClosed();
    }
}
