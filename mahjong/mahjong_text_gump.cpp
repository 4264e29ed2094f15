/*
 * Shows the shared journal inside the mahjong table, with scroll_ holding which line is at the top
 * and how much of it is hidden. New lines, the thumb, the track and the lock change scroll_ first;
 * RedrawLines then paints the layer picture anew from it, and PlaceThumb brings the thumb in line
 * where the thumb was not itself the source. Scrolling by hand sets the lock, which keeps later
 * lines from pulling the view to the end. Presses are recorded on button down and acted on by
 * OnIdle, for paging, or OnMouseDrag, for moving the table.
 */
#include "mahjong/mahjong_text_gump.h"

#include "mahjong/mahjong_board_gump.h"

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
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t Margin = 15;
constexpr int32_t ShadeOfText = 30;
constexpr int32_t DragThreshold = 4;
// The track column a held press pages in, from the right edge.
constexpr int32_t TrackColumnFromRight = 48;
constexpr int32_t TrackColumnToRight = 25;
// A press pages towards a point a little above it, where the thumb's middle would be.
constexpr int32_t PressToThumbTop = 8;

// An empty entry is measured as a single space so that it still takes up a line, and the result is
// at least 1, so no entry has a height of zero.
int32_t LineHeight(const JournalEntry& entry, int32_t wrap) {
    int32_t width = 0, height = 0, third = 0;
    if (entry.unicode) {
        MeasureUnicodeTextWrapped(entry.wideText.empty() ? u" " : entry.wideText.c_str(), wrap, &width,
                                  &height, &third);
    } else {
        AsciiFont::MeasureTextWrapped(MahjongTextGump::TextFont,
                                      entry.text.empty() ? " " : entry.text.c_str(), wrap, &width, &height,
                                      &third, 2);
    }
    return std::max(height, 1);
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

} // namespace

// The height callback reads area_ at the time of the call, so area_ has to be set before
// ScrollToEnd or RedrawLines measures anything.
MahjongTextGump::MahjongTextGump(int32_t x, int32_t y)
    : Gump(x, y, nullptr, 2, LogWidth, LogHeight),
      scroll_([this](const JournalEntry& entry) { return LineHeight(entry, std::max(area_.Width(), 1)); }) {
    AddKind(GumpKind::MahjongTextGump);
    AddKind(GumpKind::KeepsPlaceOnButtonPress);
    SetTypeName("text gump");
    SetClosedByCloseAll(false);
    SetRowStride(LogWidth);
    // Lines end where the thumb's track begins, so that no word runs under the scroll bar.
    area_ = {Margin, Margin, LogWidth - TrackColumnFromRight, LogHeight - Margin};
    CreateLayerPicture(0);
    const int32_t lockHeight = ArtHeight(ThumbArt);
    thumb_ = new Thumb(ThumbX, TrackTop, true, LogHeight - lockHeight, this, ThumbArt);
    // The callback does something only when the toggle has ended up released; switching the lock
    // on leaves the view as it is.
    lock_ = new Button(
        305, LogHeight - lockHeight, ButtonType::Toggle, 0,
        [](Gump* parent) {
            if (auto* log = gump_cast<MahjongTextGump>(parent); log != nullptr && !log->IsLocked()) {
                log->Follow();
            }
        },
        0, LockArt, 0);
    lock_->Link(this);
    // Registered only once the thumb and the lock exist, since OnJournalLineAdded uses both.
    AddJournalView(this);
    ScrollToEnd();
    PlaceThumb();
    RedrawLines();
}

MahjongTextGump::~MahjongTextGump() {
    // The journal must not keep a view that is being destroyed.
    RemoveJournalView(this);
}

bool MahjongTextGump::IsLocked() const {
    return lock_ != nullptr && lock_->State() != 0;
}

void MahjongTextGump::Lock() {
    if (lock_ != nullptr) {
        lock_->SetState(1);
    }
}

void MahjongTextGump::ScrollToEnd() {
    // The area runs from 15 to 315, so the end is worked out for 300 - 4 = 296 pixels.
    scroll_.ToEnd(area_.bottom - area_.top - 4);
}

void MahjongTextGump::Follow() {
    ScrollToEnd();
    PlaceThumb();
    RedrawLines();
}

void MahjongTextGump::PlaceThumb() {
    if (thumb_ != nullptr) {
        thumb_->SetPosition(scroll_.ThumbPosition(), scroll_.ThumbRange());
    }
}

void MahjongTextGump::RedrawLines() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Cleared first, because the sheet may be narrower than the log and old text would otherwise
    // remain beside it.
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    // The sheet is repeated down the log at its own width only: beyond it the cloth and the score
    // plates along the middle stay in sight, and a press there reaches the table.
    int32_t sheetWidth = 0, sheetHeight = 0;
    GetGumpArtSize(BackgroundArt, &sheetWidth, &sheetHeight);
    TileArtInRect(0, 0, std::min(sheetWidth, LogWidth), LogHeight, BackgroundArt, *picture, false);
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        return;
    }
    const int32_t wrap = std::max(area_.Width(), 1);
    Painter painter(picture->View());
    painter.SetClip(area_);
    // The first line starts above the area by its hidden part: with an offset of 6, y is 15 - 6 =
    // 9, and the clip cuts off what lies above 15.
    int32_t y = area_.top - scroll_.Offset();
    // Lines go by journal number, and the lookup is dereferenced unchecked, so First() has to name
    // a line the journal still holds.
    for (uint64_t number = scroll_.First(); number < journal.EndNumber() && y < area_.bottom; ++number) {
        const JournalEntry& entry = *journal.EntryNumbered(number);
        if (entry.unicode) {
            // A negative result from HueEntryOf falls back to entry 0, which keeps the table index
            // valid.
            const int32_t hueEntry = std::max(HueEntryOf(static_cast<uint16_t>(entry.hue)), 0);
            const uint16_t colour = HueTable()[static_cast<size_t>(hueEntry)].colours[ShadeOfText];
            DrawUnicodeTextWrappedStyled(painter, wrap, entry.wideText.c_str(), area_.left, y, colour, false);
        } else {
            AsciiFont::DrawTextWrapped(painter, area_.left, y, TextFont, entry.hue, entry.text.c_str(), wrap,
                                       0, false);
        }
        // The step comes from the scroll's own height for the entry, which uses the same wrap
        // width as the drawing.
        y += scroll_.HeightOf(entry);
    }
}

void MahjongTextGump::OnJournalLineAdded() {
    // A locked view is not sent to the end, yet its thumb and lines are refreshed all the same.
    if (IsLocked()) {
        scroll_.KeepInJournal();
    } else {
        ScrollToEnd();
    }
    PlaceThumb();
    RedrawLines();
}

void MahjongTextGump::OnScroll(int32_t position, int32_t range, Gump*) {
    // Taking the thumb sets the lock, or the next journal line would send the view back to the
    // end. The thumb is not placed again, as it is where the player put it.
    Lock();
    scroll_.FromThumb(position, range);
    RedrawLines();
}

void MahjongTextGump::TrackClick(int32_t, int32_t y) {
    if (TheJournal().entries.empty() || thumb_ == nullptr) {
        return;
    }
    Lock();
    // A press at y 100 aims the thumb's top at 92. Once the top is exactly there, neither branch
    // below runs, so a held press comes to rest.
    const int32_t target = y - PressToThumbTop;
    if (target < thumb_->Top()) {
        scroll_.Page(-PageLines);
        scroll_.KeepOffsetInLine();
        PlaceThumb();
        // The page went past the press: with a target of 92 and the thumb now at 80, it is moved
        // down by 12 and the scroll position is read back from it. TrackTop is the highest place
        // it may be put.
        if (thumb_->Top() < target) {
            thumb_->MoveBy(0, std::max(target, TrackTop) - thumb_->Top(), false);
            scroll_.FromThumb(thumb_->Position(), thumb_->Range());
        }
    } else if (target > thumb_->Top()) {
        scroll_.Page(PageLines);
        scroll_.KeepOffsetInLine();
        PlaceThumb();
        // The same correction for paging down, here pulling the thumb back up to the target.
        if (thumb_->Top() > target) {
            thumb_->MoveBy(0, target - thumb_->Top(), false);
            scroll_.FromThumb(thumb_->Position(), thumb_->Range());
        }
    }
    RedrawLines();
}

// In a log 336 wide the column runs from x 288 to 311, both included, and y from 15 to 314.
bool MahjongTextGump::OnTrack(int32_t x, int32_t y) const {
    return x >= Width() - TrackColumnFromRight && x <= Width() - TrackColumnToRight && y >= area_.top &&
           y < area_.bottom;
}

void MahjongTextGump::OnLButtonDown(int32_t x, int32_t y) {
    pressed_ = true;
    dragging_ = false;
    pressX_ = x;
    pressY_ = y;
    idlePasses_ = 0;
    // A second press while the first still counts makes the state 2 and keeps the first press's
    // time.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        clickTime_ = CurrentTick();
    }
    if (Parent() != nullptr) {
        Parent()->BringToFront(false);
    }
}

void MahjongTextGump::OnIdle() {
    // The place of the press counts, not where the pointer is now, and paging stops as soon as the
    // press becomes a drag. Passes 0, 2 and 4 page, 1 and 3 do not.
    if (pressed_ && !dragging_ && OnTrack(pressX_, pressY_)) {
        if (idlePasses_ % 2 == 0) {
            TrackClick(pressX_, pressY_);
        }
        ++idlePasses_;
    }
    // After the double-click time the count lapses, and the next press is a first one again.
    if (clickState_ != 0 &&
        ElapsedTicks(CurrentTick(), clickTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        clickState_ = 0;
    }
}

void MahjongTextGump::OnMouseDrag(int32_t x, int32_t y) {
    auto* table = gump_cast<MahjongBoardGump>(Parent());
    if (!pressed_ || table == nullptr) {
        return;
    }
    // A move of 4 pixels is still a press and 5 starts the drag. From then on dragging_ stays set
    // until the button is released, so small moves count too.
    if (std::abs(x - pressX_) > DragThreshold || std::abs(y - pressY_) > DragThreshold) {
        dragging_ = true;
    }
    if (dragging_) {
        // The log moves the whole table; the press point stays under the pointer.
        table->DragBy(x - pressX_, y - pressY_);
    }
}

void MahjongTextGump::OnMouseHover(int32_t, int32_t) {
    ShowMahjongPointer();
}

void MahjongTextGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    dragging_ = false;
    // State 1 is left standing, so that a second press in time can still follow it.
    if (clickState_ == 2) {
        clickState_ = 0;
    }
    ReleaseMouseCapture(this);
}

void MahjongTextGump::OnRButtonUp(int32_t x, int32_t y) {
    ReleaseMouseCapture(this);
    if (Parent() != nullptr) {
        // The table expects its own coordinates, so the log's position is added: x 10 in a log at
        // 50 becomes 60.
        Parent()->OnRButtonUp(x + Left(), y + Top());
    }
}
