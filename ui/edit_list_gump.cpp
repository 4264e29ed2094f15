/*
 * Shows a scrolling column of text rows over gump art, in a plain and a Unicode form chosen by the
 * row type. The rows are child gumps that report back through OnChildChanged and OnChildClicked:
 * text in the last row adds another below it, and clearing an earlier one removes it. Scrolling
 * moves every row by one pitch and hides those outside the list, so firstShown_ and the row
 * positions must change together. Each change to the rows or the scroll position ends by updating
 * the arrows and repainting the background.
 */
#include "ui/edit_list_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t DragThreshold = 4;

// The cast is unchecked, so the gump handed in must be an EditList of this same Row.
template <class Row> void ScrollUpCallback(Gump* list) {
    static_cast<EditList<Row>*>(list)->ScrollUp();
}
template <class Row> void ScrollDownCallback(Gump* list) {
    static_cast<EditList<Row>*>(list)->ScrollDown();
}

} // namespace

template <class Row>
EditList<Row>::EditList(int32_t x, int32_t y, int32_t backgroundArt, int32_t maxRowCount,
                        int32_t maxTextLength)
    : Gump(x, y, nullptr, 1, 0, 0), maxRowCount_(maxRowCount), maxTextLength_(maxTextLength),
      backgroundArt_(backgroundArt) {
    // The base starts at 0 by 0 because the size is known only once the background art has been
    // measured.
    int32_t width = 0, height = 0;
    GetGumpArtSize(backgroundArt, &width, &height);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    CreateLayerPicture(0);
    int32_t arrowWidth = 0, arrowHeight = 0;
    GetGumpArtSize(UpArt, &arrowWidth, &arrowHeight);
    up_ = new Button(width - arrowWidth - 6, 6, ButtonType::AutoRepeat, 0, ScrollUpCallback<Row>, UpArt,
                     UpArt, 0);
    up_->SetHoverArt(UpHoverArt);
    up_->SetVisible(false);
    up_->Link(this);
    down_ = new Button(width - arrowWidth - 6, height - arrowHeight - 6, ButtonType::AutoRepeat, 0,
                       ScrollDownCallback<Row>, DownArt, DownArt, 0);
    down_->SetHoverArt(DownHoverArt);
    down_->SetVisible(false);
    down_->Link(this);
    Repaint();
}

template <class Row> typename EditList<Row>::String EditList<Row>::NewRowText() {
    const char* text = "(new)";
    // The 5 is the length of the text. Building from a pair of pointers lets the same line fill a
    // string of either character type.
    return String(text, text + 5);
}

template <class Row> int32_t EditList<Row>::Pitch() const {
    if constexpr (IsUnicode) {
        return RowHeight;
    } else {
        int32_t width = 0, height = 0;
        GetGumpArtSize(PitchArt, &width, &height);
        return height + 1;
    }
}

// Compares addresses only, so a null pointer or a gump that is not a row gives -1.
template <class Row> int32_t EditList<Row>::IndexOf(const Gump* row) const {
    const auto found = std::find(rows_.begin(), rows_.end(), row);
    return found != rows_.end() ? static_cast<int32_t>(found - rows_.begin()) : -1;
}

template <class Row> bool EditList<Row>::IsShownAt(int32_t y) const {
    return y >= FirstRowY && y + RowHeight <= Height();
}

template <class Row> void EditList<Row>::Repaint() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_Copy, backgroundArt_, 0, 0);
    if (rows_.empty()) {
        return;
    }
    const int32_t shownRows = RowCount() - firstShown_;
    // The second art is drawn over the background only as far down as the rows reach. Three rows
    // from the first shown one give 3 * 29 + 13 = 100 pixels in the Unicode form and 3 * 17 + 9 =
    // 60 in the other.
    const int32_t areaHeight = IsUnicode ? shownRows * 29 + 13 : shownRows * 17 + 9;
    painter.SetClip({0, 0, Width(), areaHeight});
    DrawGumpArt(painter, Blit_CopyKeyed, IsUnicode ? backgroundArt_ - 1 : backgroundArt_ + 1, 0, 0);
}

template <class Row> void EditList<Row>::UpdateArrows() {
    up_->SetVisible(firstShown_ > 0);
    // Scrolling may go on until the last row stands at the top: with 5 rows the arrow goes away
    // when firstShown_ is 4.
    down_->SetVisible(firstShown_ + 1 < RowCount());
}

template <class Row> void EditList<Row>::AddRow(const String& text, int32_t value) {
    if (RowCount() >= maxRowCount_) {
        return;
    }
    // The place is counted from the first shown row, so a row added while the list is scrolled
    // lines up with the moved ones. With 5 rows and firstShown_ at 2 it lands three row heights
    // below the first place.
    int32_t y = (RowCount() - firstShown_) * RowHeight + FirstRowY;
    if constexpr (!IsUnicode) {
        // The rows of the list's art are not evenly spaced at the top.
        y = y == 37 ? 38 : (y == 54 ? 55 : (y == 71 ? 73 : y));
    }
    auto* row = new Row(RowX, y, RowWidth, RowHeight, EntryMode::Text, maxTextLength_, 1, RowHue, !newRow_,
                        false, false);
    if constexpr (!IsUnicode) {
        // Rows that are not typed into take a player's name by a double click and a target.
        row->SetTargetsPlayer(newRow_);
    }
    rows_.push_back(row);
    UpdateArrows();
    row->Link(this);
    row->SetVisible(IsShownAt(y));
    row->SetNumericValue(value);
    row->SetText(text);
    Repaint();
}

template <class Row> void EditList<Row>::RemoveRow(Row* row) {
    const int32_t index = IndexOf(row);
    if (index < 0) {
        return;
    }
    // The active row is forgotten before it closes, so that no later key or EndEdit acts on it.
    if (active_ == row) {
        active_.Reset();
    }
    rows_.erase(rows_.begin() + index);
    row->Close();
    for (size_t i = static_cast<size_t>(index); i < rows_.size(); ++i) {
        Row* following = rows_[i];
        following->MoveTo(following->Left(), following->Top() - Pitch(), false);
        following->SetVisible(IsShownAt(following->Top()));
    }
    if constexpr (IsUnicode) {
        // The following rows have just moved up, so the list scrolls back by one to keep the rows
        // lined up with firstShown_. With 6 rows and firstShown_ at 3, removing row 1 leaves
        // firstShown_ at 2 and the same row at the top.
        if (index <= firstShown_ && firstShown_ > 0) {
            ScrollUp();
        }
        // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs a lower
        // bound no greater than the upper.
        firstShown_ = std::clamp(firstShown_, 0, std::max(RowCount() - 1, 0));
    }
    UpdateArrows();
    Repaint();
    if (Gump* parent = Parent()) {
        parent->OnChildChanged(this);
    }
}

template <class Row> void EditList<Row>::ScrollUp() {
    if (firstShown_ <= 0) {
        return;
    }
    --firstShown_;
    for (Row* row : rows_) {
        row->MoveTo(row->Left(), row->Top() + Pitch(), false);
        row->SetVisible(IsShownAt(row->Top()));
    }
    UpdateArrows();
    Repaint();
}

template <class Row> void EditList<Row>::ScrollDown() {
    if (firstShown_ + 1 >= RowCount()) {
        return;
    }
    ++firstShown_;
    for (Row* row : rows_) {
        row->MoveTo(row->Left(), row->Top() - Pitch(), false);
        row->SetVisible(IsShownAt(row->Top()));
    }
    UpdateArrows();
    Repaint();
}

template <class Row> void EditList<Row>::OnChildChanged(Gump* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return;
    }
    Row* row = rows_[static_cast<size_t>(index)];
    const bool trailing = index == RowCount() - 1;
    const bool hasText = !row->GetText().empty();
    if (hasText || trailing) {
        // The placeholder text does not count as typing, otherwise each new row would call for
        // another. When the list is full AddRow does nothing and the last row stays the last.
        if (trailing && hasText && row->GetText() != NewRowText()) {
            AddRow(newRow_ ? NewRowText() : String(), 0);
        }
        if constexpr (IsUnicode) {
            row->Render();
        } else if (row->Hue() != RowHue) {
            row->SetHue(RowHue);
            row->Redraw();
        }
        if (Gump* parent = Parent()) {
            parent->OnChildChanged(this);
        }
        return;
    }
    // A middle row whose text was cleared goes; its neighbour takes the focus with the caret at its end.
    Row* neighbour = rows_[static_cast<size_t>(index > 0 ? index - 1 : index + 1)];
    SetKeyboardFocus(neighbour);
    neighbour->OnKey(KeyEnd);
    neighbour->Redraw();
    // A neighbour above the visible area is scrolled into view before the removal. If row 3 is
    // cleared with firstShown_ at 3, this makes it 2, and RemoveRow then sees an index past it and
    // does not scroll again.
    if (neighbour->Top() < 8) {
        ScrollUp();
    }
    RemoveRow(row);
}

template <class Row> void EditList<Row>::OnChildClicked(Gump* child) {
    const int32_t index = IndexOf(child);
    if (index < 0) {
        return;
    }
    Row* row = rows_[static_cast<size_t>(index)];
    if constexpr (!IsUnicode) {
        if (Row* previous = ActiveRow(); previous != nullptr && previous != row) {
            previous->SetHue(activeSavedHue_);
            previous->Redraw();
        }
        // The hue is saved only when the active row changes. A second click on the same row would
        // otherwise save the highlight as its normal hue, and EndEdit could not restore it.
        if (ActiveRow() != row) {
            activeSavedHue_ = row->Hue();
        }
        row->SetHue(ActiveRowHue);
        row->Redraw();
    }
    active_ = row;
    // The focus goes to the list and not to the row, so that Delete reaches OnKey and removes the
    // whole row.
    SetKeyboardFocus(this);
}

template <class Row> void EditList<Row>::EndEdit() {
    Row* row = ActiveRow();
    if (row == nullptr) {
        return;
    }
    if constexpr (!IsUnicode) {
        row->SetHue(activeSavedHue_);
    }
    row->Redraw();
    active_.Reset();
}

template <class Row> void EditList<Row>::OnKey(int key) {
    if (key != KeyDelete || !newRow_) {
        return;
    }
    Row* row = ActiveRow();
    // The last row is kept, as it is the one that new entries are typed into.
    if (row != nullptr && IndexOf(row) != RowCount() - 1) {
        RemoveRow(row);
    }
}

template <class Row> void EditList<Row>::OnTab() {
    const int32_t index = IndexOf(KeyboardFocusGump());
    // Nothing happens when the focus is outside the rows or on the last one; Tab does not wrap
    // round.
    if (index < 0 || index + 1 >= RowCount()) {
        return;
    }
    Row* next = rows_[static_cast<size_t>(index + 1)];
    SetKeyboardFocus(next);
    next->Redraw();
    if (next->Top() + Pitch() > Height()) {
        ScrollDown();
    }
}

template <class Row> bool EditList<Row>::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(0);
    return !IsHitTestDisabled() && picture != nullptr && x >= 0 && y >= 0 && x < Width() && y < Height();
}

template <class Row> void EditList<Row>::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    // Presses count 1, 2, 1, 2, and a press after a drag starts again at 1.
    clickCount_ = clickCount_ == 1 ? 2 : 1;
    pressX_ = x;
    pressY_ = y;
}

template <class Row> void EditList<Row>::OnMouseDrag(int32_t x, int32_t y) {
    // A move of exactly 4 pixels still counts as a click; 5 on either axis cancels it. The parent
    // follows the pointer from the first pixel all the same.
    if (std::abs(x - pressX_) > DragThreshold || std::abs(y - pressY_) > DragThreshold) {
        clickCount_ = 0;
    }
    if (pressed_) {
        if (Gump* parent = Parent()) {
            parent->MoveBy(x - pressX_, y - pressY_, true);
        }
    }
}

template <class Row> void EditList<Row>::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
}

template <class Row> void EditList<Row>::OnRButtonUp(int32_t, int32_t) {
    if (Gump* parent = Parent()) {
        parent->OnRButtonUp(0, 0);
    }
}

// The member bodies are in this source file, so other files can link only against the row types
// instantiated here. Another row type needs its own line.
template class EditList<InputControl>;
template class EditList<UnicodeInputControl>;

EditListGump::EditListGump(int32_t x, int32_t y, int32_t backgroundArt, int32_t maxRowCount)
    : EditList(x, y, backgroundArt, maxRowCount, MaxTextLength) {
    AddKind(GumpKind::EditListGump);
    SetTypeName("edit list gump");
}

UnicodeEditListGump::UnicodeEditListGump(int32_t x, int32_t y, int32_t backgroundArt, int32_t maxRowCount,
                                         int32_t maxTextLength)
    : EditList(x, y, backgroundArt, maxRowCount, maxTextLength) {
    AddKind(GumpKind::UnicodeEditListGump);
    SetTypeName("unicode edit list gump");
}

void UnicodeEditListGump::AddAsciiLine(const char* text, int32_t value) {
    std::u16string wide;
    for (const char* c = text; c != nullptr && *c != 0; ++c) {
        // The step through unsigned char keeps bytes above 127 from being sign-extended: 0xE9
        // becomes 0x00E9 and not 0xFFE9. A null text adds an empty row.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    AddRow(wide, value);
}
