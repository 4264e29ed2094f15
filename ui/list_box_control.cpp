/*
 * Implements the drop-down lists that fill an InputControl. Adding items grows the list's bounds
 * without drawing; a later redraw notices the size change and makes a new picture. Pointer events
 * turn a position into an item index through RowAt, Select records it and repaints the rows
 * affected, and Choose copies the selected item into the owner entry, tells the owner's parent and
 * closes the list. The index -1 means no item when selecting and the whole list when redrawing.
 * The plain list chooses on release, the sized one already on the press.
 */
#include "ui/list_box_control.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/gump_art_drawing.h"
#include "ui/input_control.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"

#include <algorithm>
#include <utility>

namespace {

Size ArtSize(int32_t id) {
    Size size;
    GetGumpArtSize(id, &size.width, &size.height);
    return size;
}

// Measured on a sample with a capital and a descender rather than on each name, so that all rows
// place their text alike.
int32_t Baseline(int32_t font) {
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureText(font, "Aq", &width, &height, &baseline);
    return baseline;
}

// The frame strip of a list: the top piece, the middle pieces frame + 1 to frame + 3 repeated
// downwards in turn, and the bottom piece at the bottom, from x = left.
void DrawFrameStrip(int32_t frameArt, int32_t left, Image16& picture) {
    Painter painter(picture.View());
    const int32_t top = ArtSize(frameArt).height;
    const int32_t bottomHeight = ArtSize(frameArt + 4).height;
    const int32_t bottom = picture.height - bottomHeight;
    // The middle pieces need not divide the gap evenly; the clip cuts the last one off where the
    // bottom piece begins.
    painter.SetClip({0, top, picture.width, bottom});
    for (int32_t y = top, piece = 0; y < bottom; ++piece) {
        const int32_t art = frameArt + 1 + piece % 3;
        const int32_t step = ArtSize(art).height;
        // A piece without height would never advance y, and the loop would not end.
        if (step <= 0) {
            break;
        }
        DrawGumpArt(painter, Blit_CopyKeyed, art, left, y);
        y += step;
    }
    painter.SetClip({0, 0, picture.width, picture.height});
    DrawGumpArt(painter, Blit_CopyKeyed, frameArt, left, 0);
    DrawGumpArt(painter, Blit_CopyKeyed, frameArt + 4, left, bottom);
}

} // namespace

// Starts as the top and bottom pieces with no room between them; AddItem then inserts the height
// of the rows.
ListBoxControl::ListBoxControl(int32_t x, int32_t y, int32_t frameArt, int32_t font, int32_t hue,
                               int32_t maxVisibleRows)
    : ListBoxControl(x, y, frameArt, ArtSize(frameArt).width,
                     ArtSize(frameArt).height + ArtSize(frameArt + 4).height, font, hue, maxVisibleRows) {}

ListBoxControl::ListBoxControl(int32_t x, int32_t y, int32_t frameArt, int32_t width, int32_t height,
                               int32_t font, int32_t hue, int32_t maxVisibleRows)
    : Gump(x, y, nullptr, 1, width, height), frameArt_(frameArt), scrolling_(maxVisibleRows > 0),
      maxVisibleRows_(maxVisibleRows), font_(font), hue_(hue) {
    AddKind(GumpKind::ListBoxControl);
    SetTypeName("ListBoxControl gump");
    SetRowStride(width);
    SetVisible(false);
}

void ListBoxControl::SetOwnerEntry(InputControl* owner) {
    owner_ = owner;
}

// Items beyond MaxItems are dropped silently, a null name becomes an empty one, and a long name is
// cut to MaxNameLength.
void ListBoxControl::AddItem(int32_t value, const char* name) {
    if (ItemCount() >= MaxItems) {
        return;
    }
    std::string text = name != nullptr ? name : "";
    // The minimum matters: resizing straight to MaxNameLength would pad short names with zero
    // characters.
    text.resize(std::min(text.size(), MaxNameLength));
    items_.push_back({value, text});
    int32_t width = Width(), height = Height(), x = Left(), y = std::max(Top(), 0);
    // The new item is already counted here. With at most 5 visible rows, the fifth item still adds
    // height and the sixth does not.
    if (!scrolling_ || ItemCount() <= maxVisibleRows_) {
        height += RowHeight;
    }
    int32_t nameWidth = 0, nameHeight = 0, baseline = 0;
    AsciiFont::MeasureText(font_, text.c_str(), &nameWidth, &nameHeight, &baseline);
    // Keeps 12 pixels beyond the widest name and widens to both sides. In a list 100 wide, a name
    // of 110 gives a growth of 22, so the width becomes 122 and x moves left by 11.
    if (nameWidth > width - 12) {
        const int32_t growth = nameWidth + 12 - width;
        width += growth;
        x -= growth / 2;
    }
    SetBounds(x, y, width, height);
    SetRowStride(width);
}

// With 10 items, 4 visible rows and firstShown_ at 6 this is 4; a scrolling list of 3 items shows
// 3.
int32_t ListBoxControl::ShownCount() const {
    return scrolling_ ? std::min(maxVisibleRows_, ItemCount() - firstShown_) : ItemCount();
}

// Answers an item index, not a screen row: with firstShown_ at 3, a point in the second row gives
// 4. Points on the top or bottom frame piece give -1.
int32_t ListBoxControl::RowAt(int32_t x, int32_t y) const {
    const int32_t top = ArtSize(frameArt_).height;
    const int32_t bottom = Height() - ArtSize(frameArt_ + 4).height;
    if (x < 0 || x > Width() || y < top || y >= bottom) {
        return -1;
    }
    // The last rows of pixels could name one item past the end.
    const int32_t row = firstShown_ + (y - top) / RowHeight;
    return row < ItemCount() ? row : -1;
}

void ListBoxControl::Select(int32_t index) {
    if (index == selected_) {
        return;
    }
    const int32_t previous = selected_;
    // Set before the repaints, so that the old row is drawn without its highlight. The -1 checks
    // below keep "no item" from being taken as a request to redraw the whole list.
    selected_ = index;
    if (previous != -1) {
        Redraw(previous);
    }
    if (index != -1) {
        Redraw(index);
    }
}

void ListBoxControl::OnMouseDrag(int32_t x, int32_t y) {
    Select(RowAt(x, y));
    // Remembers that the press which opened the list was dragged onto an item, so that its release
    // counts as a choice.
    if (openingPress_ && selected_ != -1) {
        openingPressReachedEntry_ = true;
    }
}

void ListBoxControl::OnIdle() {
    if (!scrolling_) {
        return;
    }
    const platform::Display& display = platform::TheDisplay();
    int32_t x = display.PointerPosition().x, y = display.PointerPosition().y;
    ScreenToLocal(x, y);
    // A list left open by a click scrolls only for a pointer right above or below it, not for one
    // resting anywhere else on the screen.
    if (!display.IsKeyDown(platform::vk::LeftButton) && (x < 0 || x >= Width())) {
        return;
    }
    // Moves by one row per idle call while the pointer stays above or below the list. With 10
    // items and 4 shown, scrolling down stops at firstShown_ 6, as 6 + 4 is no longer below 10.
    if (y < 0 && firstShown_ > 0) {
        --firstShown_;
    } else if (y >= Height() && firstShown_ + ShownCount() < ItemCount()) {
        ++firstShown_;
    } else {
        return;
    }
    Redraw(-1);
}

// Closes the list whether or not anything was chosen. With onlyWhenDifferent set, an item whose
// value the owner already has leaves the owner's text alone and its parent unnotified.
void ListBoxControl::Choose(bool onlyWhenDifferent) {
    ReleaseMouseCapture(this);
    auto* owner = static_cast<InputControl*>(owner_.Get());
    // The owner is looked up at this point and may be null, in which case the list just closes.
    if (selected_ != -1 && owner != nullptr) {
        const Item& item = ItemAt(selected_);
        if (!onlyWhenDifferent || item.value != owner->NumericValue()) {
            owner->SetNumericValue(item.value);
            owner->SetText(item.name);
            if (Gump* parent = owner->Parent()) {
                parent->OnChildChanged(owner);
            }
        }
    }
    Close();
}

void ListBoxControl::OnLButtonDown(int32_t x, int32_t y) {
    // A press outside dismisses the list and leaves the owner entry as it was.
    if (!HitTest(x, y)) {
        ReleaseMouseCapture(this);
        Close();
        return;
    }
    Select(RowAt(x, y));
}

void ListBoxControl::OnLButtonUp(int32_t, int32_t) {
    // A click that opens the list leaves it open on release, while press, drag to an item and
    // release chooses in one go. The exchange stands first so that the flag is cleared in both
    // cases and the next release is an ordinary one.
    if (std::exchange(openingPress_, false) && !openingPressReachedEntry_) {
        return;
    }
    Choose(false);
}

void ListBoxControl::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void ListBoxControl::RenderAll(Image16& picture) {
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
    // A list widened for a long name moved left by half the growth: its frame and text stay centred,
    // under the entry that opened it.
    const int32_t frameWidth = ArtSize(frameArt_).width;
    // For a 100-pixel frame in a list widened to 122 this gives 11, the same distance the list
    // moved left, so the frame stays where it was on the screen.
    const int32_t frameLeft = frameWidth < Width() ? (Width() - frameWidth + 1) / 2 : 0;
    DrawFrameStrip(frameArt_, frameLeft, picture);
    const int32_t top = ArtSize(frameArt_).height;
    const int32_t textX = frameLeft + 6;
    // Drawn before the names, which would otherwise lie under the bar.
    if (selected_ != -1) {
        HighlightBar(textX, top + (selected_ - firstShown_) * RowHeight, Width() - 2 * textX, HighlightArt,
                     picture);
    }
    Painter painter(picture.View());
    painter.SetClip({0, 0, Width() - textX, Height()});
    const int32_t baseline = Baseline(font_);
    for (int32_t i = 0; i < ShownCount(); ++i) {
        AsciiFont::DrawTextEllipsis(painter, textX, top + i * RowHeight + baseline + 1, font_, hue_,
                                    ItemAt(firstShown_ + i).name.c_str());
    }
    if (scrolling_) {
        // At the frame's right edge, inside it.
        const int32_t right = frameLeft + std::min(frameWidth, Width()) - 2;
        // A second painter, because the text clip would cut the marks: with frame and list both
        // 100 wide, text ends at 94 but the marks reach 98.
        Painter marks(picture.View());
        if (firstShown_ > 0) {
            DrawGumpArt(marks, Blit_CopyKeyed, MoreAboveArt, right - ArtSize(MoreAboveArt).width, top);
        }
        if (firstShown_ + ShownCount() < ItemCount()) {
            DrawGumpArt(marks, Blit_CopyKeyed, MoreBelowArt, right - ArtSize(MoreBelowArt).width,
                        Height() - ArtSize(frameArt_ + 4).height - ArtSize(MoreBelowArt).height);
        }
    }
}

void ListBoxControl::Redraw(int32_t index) {
    Image16* picture = LayerPicture(0);
    // Adding items changes the bounds but not the picture, so a mismatch is settled here. A new
    // picture has no rows yet, hence the switch to a full redraw.
    if (picture == nullptr || picture->width != Width() || picture->height != Height()) {
        picture = CreateLayerPicture(0);
        index = -1;
    }
    if (picture == nullptr) {
        return;
    }
    if (index == -1) {
        RenderAll(*picture);
        return;
    }
    // Only the item's band changes: the whole list is rendered aside and the band copied over.
    const int32_t bandTop = ArtSize(frameArt_).height + (index - firstShown_) * RowHeight;
    // The item may have been scrolled out of view since it was selected, so its band is clamped to
    // the picture and skipped when nothing of it remains.
    const int32_t top = std::max(bandTop, 0),
                  bottom = std::min(bandTop + RowHeight, int32_t{picture->height});
    if (top >= bottom) {
        return;
    }
    Image16 whole(picture->width, picture->height, picture->layout);
    RenderAll(whole);
    std::copy(whole.pixels.begin() + static_cast<ptrdiff_t>(top) * whole.width,
              whole.pixels.begin() + static_cast<ptrdiff_t>(bottom) * whole.width,
              picture->pixels.begin() + static_cast<ptrdiff_t>(top) * picture->width);
}

void ListBoxControl::Draw(Painter& painter) {
    DrawPictureCopy(*this, painter);
}

bool ListBoxControl::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && !IsHitTestDisabled() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

SizedListBoxControl::SizedListBoxControl(int32_t x, int32_t y, int32_t frameArt, int32_t width,
                                         int32_t height, InputControl* owner, int32_t font, int32_t hue,
                                         int32_t maxVisibleRows)
    : ListBoxControl(x, y, frameArt, width, height, font, hue, maxVisibleRows) {
    owner_ = owner;
}

// Rows start at the very top, with no frame piece to skip, and a point below the last item counts
// as that item: with 3 items, anything lower in the box gives 2.
int32_t SizedListBoxControl::RowAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || ItemCount() == 0) {
        return -1;
    }
    return std::min(firstShown_ + y / RowHeight, ItemCount() - 1);
}

void SizedListBoxControl::Redraw(int32_t index) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr || picture->width != Width() || picture->height != Height()) {
        picture = CreateLayerPicture(0);
        index = -1;
    }
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    const int32_t baseline = Baseline(font_);
    if (index == -1) {
        std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
        DrawFrameOverSurface(frameArt_, *picture, false);
        for (int32_t i = 0; i < ItemCount(); ++i) {
            AsciiFont::DrawText(painter, 0, i * RowHeight + baseline + 1, font_, hue_,
                                ItemAt(i).name.c_str());
        }
        return;
    }
    // Draws over the row without clearing it: the same glyphs land on the same pixels, and just
    // their colour changes.
    AsciiFont::DrawText(painter, 0, baseline + (index - firstShown_) * RowHeight + 1, font_,
                        index == selected_ ? SelectedColour : hue_, ItemAt(index).name.c_str());
}

void SizedListBoxControl::OnLButtonDown(int32_t x, int32_t y) {
    // Choose reads the selection, so it must be set first. A press that hits no item selects -1,
    // and the list then closes with the owner unchanged.
    Select(RowAt(x, y));
    Choose(true);
}
