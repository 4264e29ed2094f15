#pragma once

#include "gfx/geometry.h"
#include "ui/panel.h"

#include <cstdint>
#include <string>
#include <vector>

class HtmlView;
class MessengerGump;
class PanelScrollBar;

inline constexpr int32_t MessengerRowHeight = 18;
// Rows of each kind made at most per draw.
inline constexpr size_t MessengerMaxRows = 500;
// Cell styles of a row: read entries, and unread ones in the italic form.
inline constexpr uint32_t MessengerReadRowStyle = 439;
inline constexpr uint32_t MessengerUnreadRowStyle = 4535;

enum class MessengerRowKind { Message, Group, Address };

// One row of a list: a panel of text cells that reports presses to its list.
class MessengerRow : public Panel {
  public:
    MessengerRow(Gump* list, MessengerRowKind kind, int32_t index, const Rect& bounds);
    // A cell at x within the row, width wide, with the text shown as it stands.
    HtmlView* AddCell(int32_t x, int32_t width, uint32_t style, const std::u16string& text, bool selected);

    MessengerRowKind Kind() const { return kind_; }
    int32_t Index() const { return index_; }
    bool Selected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }
    bool Open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    const std::vector<HtmlView*>& Cells() const { return cells_; }

    // Only the cells show, not the blank picture the row got as a panel: the list's paper shows around them.
    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;

  private:
    MessengerRowKind kind_;
    int32_t index_ = -1;
    bool selected_ = false;
    bool open_ = false;
    std::vector<HtmlView*> cells_;
};

// What both lists share: a nine-piece frame, a scroll bar at the right edge scrolling in whole rows,
// and rows rebuilt from the store at every draw; presses on the list itself go to the owner window.
class MessengerList : public Panel {
  public:
    static constexpr GumpKind kKind = GumpKind::MessengerList;

    explicit MessengerList(MessengerGump* owner);

    // Places the list and its scroll bar, then draws.
    virtual void Layout(const Rect& rect);
    // Draws the frame and rebuilds the rows.
    virtual void Rebuild() = 0;
    virtual void RowPressed(const MessengerRow& row) = 0;

    const Rect& Inner() const { return inner_; }
    int32_t ScrollPosition() const { return scrollPosition_; }
    int32_t ScrollRange() const { return scrollRange_; }
    PanelScrollBar* ScrollBar() const { return scrollBar_; }
    std::vector<MessengerRow*> Rows() const;

    void Draw(Painter& painter) override;
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;
    void OnKey(int key) override;

  protected:
    void DeleteRows();
    void DrawListFrame();
    void PlaceThumb();
    // Rounds a positive span up to whole rows (at least minimum), else 1.
    static int32_t RangeOf(int32_t span, int32_t minimum);

    MessengerGump* owner_ = nullptr;
    Rect inner_;
    int32_t scrollPosition_ = 0;
    int32_t scrollRange_ = 1;

  private:
    PanelScrollBar* scrollBar_ = nullptr;
};

// The message list: a header line, then the messages grouped by correspondent with one group open.
class MessageListControl : public MessengerList {
  public:
    explicit MessageListControl(MessengerGump* owner);

    // Columns -1 take their default positions.
    void Layout(const Rect& rect) override;
    void SetColumns(int32_t from, int32_t subject, int32_t date);
    void Rebuild() override;
    void RowPressed(const MessengerRow& row) override;

    int32_t SelectionFirst() const { return selectionFirst_; }
    int32_t SelectionLast() const { return selectionLast_; }
    void Select(int32_t first, int32_t last);
    // The status or column titles drawn on the header line, for checks.
    const std::u16string& HeaderText() const { return headerText_; }
    int32_t FromColumn() const { return fromColumn_; }
    int32_t SubjectColumn() const { return subjectColumn_; }
    int32_t DateColumn() const { return dateColumn_; }

  private:
    void DrawHeader(const std::u16string& text, int32_t style, uint16_t colour, int32_t x);
    void BuildRows();

    int32_t selectionFirst_ = -1, selectionLast_ = -1;
    int32_t fromColumn_ = 0, subjectColumn_ = 0, dateColumn_ = 0;
    std::u16string headerText_;
};

// The address book's list of entries.
class AddressListControl : public MessengerList {
  public:
    AddressListControl(MessengerGump* owner, uint8_t flag);

    void Rebuild() override;
    void RowPressed(const MessengerRow& row) override;

    int32_t Selected() const { return selected_; }
    void Select(int32_t index) { selected_ = index; }
    uint8_t Flag() const { return flag_; }

  private:
    int32_t selected_ = -1;
    uint8_t flag_ = 0;
};

// The text a list row shows for an address entry: its name, and its description in parentheses
// unless it has none or is a system entry.
std::u16string AddressRowText(size_t index);
// The title of a group of n messages for a recipient (or, without one, from a sender).
std::u16string MessageGroupTitle(size_t count, const std::u16string& toName, const std::u16string& fromName);
