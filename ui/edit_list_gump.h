#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"
#include "ui/input_control.h"

#include <cstdint>
#include <string>
#include <vector>

class Button;

// A scrolling column of editable text rows over a background art, growing a trailing empty row (or a
// "(new)" row) as the user fills the last one and dropping a row whose text is cleared. The 8-bit
// list keeps InputControl rows; the Unicode list UnicodeInputControl rows.
template <class Row> class EditList : public Gump {
  public:
    using String = typename Row::String;
    static constexpr bool IsUnicode = std::is_same_v<Row, UnicodeInputControl>;
    static constexpr int32_t RowX = 10;
    static constexpr int32_t RowWidth = 136;
    static constexpr int32_t RowHeight = IsUnicode ? 29 : 17;
    static constexpr int32_t FirstRowY = IsUnicode ? 7 : 3;
    static constexpr int32_t RowHue = 902;
    static constexpr int32_t ActiveRowHue = 88;
    static constexpr int32_t PitchArt = 5031;
    static constexpr int32_t UpArt = 2435, UpHoverArt = 2436, DownArt = 2437, DownHoverArt = 2438;

    EditList(int32_t x, int32_t y, int32_t backgroundArt, int32_t maxRowCount, int32_t maxTextLength);

    // With it, the trailing row reads "(new)" and rows are not typed into.
    void SetNewRowFlag(bool on) { newRow_ = on; }
    // Nothing once the list holds its most rows.
    void AddRow(const String& text, int32_t value);
    void RemoveRow(Row* row);
    // The background and the marked row area, drawn again.
    void Repaint();
    void EndEdit();
    void ScrollUp();
    void ScrollDown();

    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    Row* RowAt(int32_t index) const { return rows_[static_cast<size_t>(index)]; }
    int32_t FirstShownIndex() const { return firstShown_; }
    Row* ActiveRow() const { return static_cast<Row*>(active_.Get()); }
    Button* UpArrow() const { return up_; }
    Button* DownArrow() const { return down_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    void OnChildChanged(Gump* child) override;
    void OnTab() override;
    // Enter ends a row as Tab does: the next row takes what is typed after it.
    void OnEnter() override { OnTab(); }
    void OnChildClicked(Gump* child) override;
    void OnKeyboardFocusLost() override { EndEdit(); }

  protected:
    int32_t Pitch() const;
    int32_t IndexOf(const Gump* row) const;
    bool IsShownAt(int32_t y) const;
    // The rows' places after a scroll or a removal, and the arrows that go with them.
    void PlaceRows();
    void UpdateArrows();
    static String NewRowText();

    Button* up_ = nullptr;
    Button* down_ = nullptr;
    bool pressed_ = false;
    int32_t clickCount_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool newRow_ = false;
    std::vector<Row*> rows_;
    Weak<Gump> active_;
    int32_t activeSavedHue_ = 0;
    int32_t maxRowCount_ = 0;
    int32_t firstShown_ = 0;
    int32_t maxTextLength_ = 0;
    int32_t backgroundArt_ = 0;
};

extern template class EditList<InputControl>;
extern template class EditList<UnicodeInputControl>;

class EditListGump : public EditList<InputControl> {
  public:
    static constexpr GumpKind kKind = GumpKind::EditListGump;
    static constexpr int32_t MaxTextLength = 29;
    EditListGump(int32_t x, int32_t y, int32_t backgroundArt, int32_t maxRowCount);
};

class UnicodeEditListGump : public EditList<UnicodeInputControl> {
  public:
    static constexpr GumpKind kKind = GumpKind::UnicodeEditListGump;
    UnicodeEditListGump(int32_t x, int32_t y, int32_t backgroundArt, int32_t maxRowCount,
                        int32_t maxTextLength);
    void AddLine(const std::u16string& text, int32_t value) { AddRow(text, value); }
    // Bytes are widened as Latin-1, so that 0xE9 stays U+00E9.
    void AddAsciiLine(const char* text, int32_t value);
    void Relayout(UnicodeInputControl* row) { RemoveRow(row); }
};
