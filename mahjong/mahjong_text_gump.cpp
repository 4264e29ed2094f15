#include "mahjong/mahjong_text_gump.h"

#include "mahjong/mahjong_board_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"

#include <algorithm>

namespace {

constexpr int32_t Margin = 15;
constexpr int32_t ShadeOfText = 30;
constexpr int32_t DragThreshold = 4;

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

} // namespace

MahjongTextGump::MahjongTextGump(int32_t x, int32_t y) : Gump(x, y, nullptr, 2, LogWidth, LogHeight) {
    AddKind(GumpKind::MahjongTextGump);
    SetTypeName("text gump");
    SetClosedByCloseAll(false);
    SetRowStride(LogWidth);
    // The right edge of the text lies 15 pixels in, one more when that leaves an even edge.
    const int32_t right = LogWidth - Margin - ((LogWidth - Margin) % 2 == 0 ? 1 : 0);
    area_ = {Margin, Margin, right, LogHeight - Margin};
    CreateLayerPicture(0);
    int32_t lockWidth = 0, lockHeight = 0;
    GetGumpArtSize(LockSizeArt, &lockWidth, &lockHeight);
    lock_ = new Button(
        305, LogHeight - lockHeight, ButtonType::Toggle, 0,
        [](Gump* parent) {
            if (auto* log = gump_cast<MahjongTextGump>(parent); log != nullptr && !log->IsLocked()) {
                log->RedrawLines();
            }
        },
        0, LockArt, 0);
    lock_->Link(this);
    AddJournalView(this);
    RedrawLines();
}

MahjongTextGump::~MahjongTextGump() {
    RemoveJournalView(this);
}

bool MahjongTextGump::IsLocked() const {
    return lock_ != nullptr && lock_->State() != 0;
}

void MahjongTextGump::RedrawLines() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    TileArtOverSurface(BackgroundArt, *picture);
    const Journal& journal = TheJournal();
    const int32_t wrap = std::max(area_.Width(), 1);
    // From the newest line back as far as the area holds.
    int32_t room = area_.Height();
    uint64_t first = journal.EndNumber();
    while (first > journal.FirstNumber()) {
        const int32_t height = LineHeight(*journal.EntryNumbered(first - 1), wrap);
        if (height > room) {
            break;
        }
        room -= height;
        --first;
    }
    Painter painter(picture->View());
    painter.SetClip(area_);
    int32_t y = area_.top + room;
    for (uint64_t number = first; number < journal.EndNumber(); ++number) {
        const JournalEntry& entry = *journal.EntryNumbered(number);
        if (entry.unicode) {
            const int32_t hueEntry = std::max(HueEntryOf(static_cast<uint16_t>(entry.hue)), 0);
            const uint16_t colour = HueTable()[static_cast<size_t>(hueEntry)].colours[ShadeOfText];
            DrawUnicodeTextWrappedStyled(painter, wrap, entry.wideText.c_str(), area_.left, y, colour, false);
        } else {
            AsciiFont::DrawTextWrapped(painter, area_.left, y, TextFont, entry.hue, entry.text.c_str(), wrap,
                                       0, false);
        }
        y += LineHeight(entry, wrap);
    }
}

void MahjongTextGump::OnJournalLineAdded() {
    if (!IsLocked()) {
        RedrawLines();
    }
}

void MahjongTextGump::OnLButtonDown(int32_t x, int32_t y) {
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
    if (Parent() != nullptr) {
        Parent()->BringToFront(false);
    }
}

void MahjongTextGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!pressed_ || Parent() == nullptr) {
        return;
    }
    if (std::abs(x - pressX_) > DragThreshold || std::abs(y - pressY_) > DragThreshold) {
        // The log moves the whole table.
        Parent()->MoveBy(x - pressX_, y - pressY_, true);
    }
}

void MahjongTextGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
}

void MahjongTextGump::OnRButtonUp(int32_t x, int32_t y) {
    ReleaseMouseCapture(this);
    if (Parent() != nullptr) {
        Parent()->OnRButtonUp(x + Left(), y + Top());
    }
}
