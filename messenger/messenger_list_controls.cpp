/*
 * Shows the stored messages and addresses as scrolling lists of clickable rows. Drawing a list
 * first rebuilds it: the frame is painted into its layer picture, the old rows are closed and new
 * ones are made from the store for the part in view. A press goes from the row to its parent list,
 * which changes the selection or sends a command to the owning window; the next rebuild shows the
 * new selection. The scroll bar's callbacks move the position that the rebuild reads. Layout must
 * come first, since it sets the inner area and columns that place the rows.
 */
#include "messenger/messenger_list_controls.h"

#include "gfx/painter.h"
#include "messenger/messenger_gump.h"
#include "messenger/messenger_outbox.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/gump_manager.h"
#include "ui/html_view.h"
#include "ui/key_codes.h"
#include "ui/painted_art_frame.h"
#include "ui/panel_scroll_bar.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t FrameArt = 3500;
constexpr int32_t ScrollArt = 252;
constexpr int32_t StatusStyle = 4;
constexpr int32_t TitleStyle = 36;
constexpr int32_t DateStyle = 2;
constexpr uint16_t NotAvailableColour = 0x3C00;
constexpr uint16_t StatusColour = 0x3DEF;
constexpr uint16_t PlainColour = 1;
constexpr int32_t CellColour = 1;
// Cell colour 1 gives 0x7FFE here, and inverting those fifteen bits gives 1 again.
constexpr int32_t SelectedCellColour = 0x7FFF & ~CellColour;
constexpr int32_t FromIndent = 30;
// A name or subject cut short ends this far before the next column, so that it never runs into it.
constexpr int32_t CellGap = 8;
constexpr size_t ColumnTitleUnits = 66;

std::u16string Decimal(size_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

std::u16string Padded(std::u16string_view text) {
    std::u16string padded(text);
    // Only ever lengthens: a text of more than ColumnTitleUnits units is kept whole.
    padded.resize(std::max(padded.size(), ColumnTitleUnits), u' ');
    return padded;
}

// The store indexes that start a group, and the end of the store.
std::vector<size_t> GroupStarts(const MessageStore& store) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < store.Count(); ++i) {
        if (i == 0) {
            starts.push_back(i);
            continue;
        }
        const MessengerMessage& previous = store.At(i - 1);
        const MessengerMessage& current = store.At(i);
        // Only neighbours in the store are compared, so messages for one name form two groups when
        // another name stands between them. The sender counts only while the previous message has
        // no recipient name.
        const bool newGroup = previous.toName.empty()
                                  ? current.toName != previous.toName || current.fromName != previous.fromName
                                  : current.toName != previous.toName;
        if (newGroup) {
            starts.push_back(i);
        }
    }
    // The closing entry lets each group end where the next one starts: starts of 0, 3 and 5 mean
    // messages 0 to 2 and 3 to 4. An empty store yields the single entry 0, hence no group.
    starts.push_back(store.Count());
    return starts;
}

} // namespace

// The recipient takes precedence over the sender: 3 messages with the recipient "Ann" read "3
// Messages for Ann", and with an empty recipient the title names the sender after "from".
std::u16string MessageGroupTitle(size_t count, const std::u16string& toName, const std::u16string& fromName) {
    const bool one = count < 2;
    if (!toName.empty()) {
        return Decimal(count) + (one ? u" Message for " : u" Messages for ") + toName;
    }
    return Decimal(count) + (one ? u" Message from " : u" Messages from ") + fromName;
}

// An entry "Ann" described as "smith" reads "Ann (smith)"; a system entry shows its name alone
// even when it has a description.
std::u16string AddressRowText(size_t index) {
    const MessengerAddress& entry = TheAddressStore().At(index);
    if (entry.description.empty() || entry.systemEntry) {
        return entry.name;
    }
    return entry.name + u" (" + entry.description + u")";
}

MessengerRow::MessengerRow(Gump* list, MessengerRowKind kind, int32_t index, const Rect& bounds)
    : kind_(kind), index_(index) {
    SetTypeName("messenger row");
    // The height of the given bounds is ignored, as the lists step and scroll by
    // MessengerRowHeight.
    SetBounds(bounds.left, bounds.top, std::max(bounds.Width(), 1), MessengerRowHeight);
    Link(list);
}

HtmlView* MessengerRow::AddCell(int32_t x, int32_t width, uint32_t style, const std::u16string& text,
                                bool selected) {
    auto* cell = new HtmlView(this, 0, style, false, true);
    cell->SetRect(x, 0, std::max(width, 1), MessengerRowHeight);
    cell->SetHighlighted(selected);
    // A selected cell is drawn inverted: its text takes the colour that inverts back to the cell
    // colour, so that it stays readable on the inverted (light) ground.
    cell->SetText(text, selected ? SelectedCellColour : CellColour);
    cells_.push_back(cell);
    return cell;
}

void MessengerRow::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    for (HtmlView* cell : cells_) {
        // The row keeps plain pointers to its cells, so each one is checked before it is used.
        if (IsValidObject(cell)) {
            cell->Draw(painter);
        }
    }
}

void MessengerRow::OnLButtonDown(int32_t, int32_t) {
    // The row changes nothing itself: the list decides what a press means, and a row whose parent
    // is not a list ignores it.
    if (auto* list = gump_cast<MessengerList>(Parent())) {
        list->RowPressed(*this);
    }
}

MessengerList::MessengerList(MessengerGump* owner) : owner_(owner) {
    AddKind(GumpKind::MessengerList);
    SetTypeName("messenger list");
    Link(owner);
    scrollBar_ = new PanelScrollBar(this);
}

void MessengerList::Layout(const Rect& rect) {
    SetBounds(rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    SetRowStride(Width());
    CreateLayerPicture(0);
    const int32_t left = GumpArtSizeOf(FrameArt + 3).width;
    const int32_t top = GumpArtSizeOf(FrameArt + 1).height;
    const int32_t barWidth = GumpArtSizeOf(ScrollArt).width;
    // The inner area leaves out the frame's edges and the strip of the scroll bar. It has to be
    // set before Rebuild, which places and clips by it.
    inner_ = {left, top, Width() - barWidth - left, Height() - top};
    // In a list no higher than the frame's top and bottom edges together, the scroll bar keeps its
    // earlier place.
    if (Height() > 2 * top) {
        scrollBar_->SetRect(Width() - barWidth, 0, Height());
    }
    Rebuild();
}

std::vector<MessengerRow*> MessengerList::Rows() const {
    std::vector<MessengerRow*> rows;
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        // The cast below relies on every open child other than the scroll bar being a
        // MessengerRow. A child of another class would need its own exclusion here.
        if (child != scrollBar_ && !child->IsClosed()) {
            rows.push_back(static_cast<MessengerRow*>(child));
        }
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void MessengerList::DeleteRows() {
    // Rows returns a separate vector, so closing a row cannot disturb the walk over the children.
    for (MessengerRow* row : Rows()) {
        row->Close();
    }
}

void MessengerList::DrawListFrame() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Column titles and status texts are drawn into this same picture, so it is cleared to drop
    // the old ones. For that reason the frame must be drawn before any header of the same rebuild.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    const int32_t width = Width() - GumpArtSizeOf(ScrollArt).width;
    PaintNinePieceFrame(painter, FrameArt, width, Height(), Blit_Copy);
}

void MessengerList::PlaceThumb() {
    scrollBar_->SetPosition(scrollPosition_, scrollRange_);
}

// Rounds the hidden height up to whole rows, so that the last row can be brought fully into view.
// If rows were 20 high, a span of 25 would give 40. When everything fits the result is 1, whatever
// the minimum, and so never 0.
int32_t MessengerList::RangeOf(int32_t span, int32_t minimum) {
    if (span <= 0) {
        return 1;
    }
    const int32_t rounded = (span + MessengerRowHeight - 1) / MessengerRowHeight * MessengerRowHeight;
    return std::max(rounded, minimum);
}

void MessengerList::Draw(Painter& painter) {
    // Rebuilding at each draw is what makes changes in the store and in the selection visible;
    // RowPressed only records the new selection.
    Rebuild();
    Gump::Draw(painter);
}

void MessengerList::OnScrollBarMoved(int32_t position, int32_t range, Gump*) {
    if (scrollRange_ <= 0 || range <= 0) {
        return;
    }
    // Multiplied in 64 bits, as the product of two 32-bit values may overflow. The next line cuts
    // the result down to a whole row: with rows of 20, position 50 of 100 over a scroll range of
    // 140 gives 70, then 60.
    const int64_t pixels = static_cast<int64_t>(position) * scrollRange_ / range;
    scrollPosition_ = static_cast<int32_t>(pixels / MessengerRowHeight * MessengerRowHeight);
    Rebuild();
}

void MessengerList::OnScrollBarStep(int32_t down, Gump*) {
    const int32_t step = down != 0 ? MessengerRowHeight : -MessengerRowHeight;
    // The clamp stops the step at either end, and a step that moves nothing skips the rebuild.
    const int32_t moved = std::clamp(scrollPosition_ + step, 0, std::max(scrollRange_, 0));
    if (moved == scrollPosition_) {
        return;
    }
    scrollPosition_ = moved;
    Rebuild();
}

void MessengerList::OnKey(int key) {
    if (key == KeyEscape) {
        ClearKeyboardFocus();
    }
}

MessageListControl::MessageListControl(MessengerGump* owner) : MessengerList(owner) {}

void MessageListControl::Layout(const Rect& rect) {
    // The bounds are set here already because SetColumns measures from Width. The columns in turn
    // must be ready before the base Layout, which ends in a Rebuild that uses them.
    SetBounds(rect.left, rect.top, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    SetColumns(-1, -1, -1);
    MessengerList::Layout(rect);
}

// A negative argument asks for the default place: the sender at the left edge, the date as far
// from the right as a sample date is wide, and the subject halfway between. With the sender at 10
// and the date at 210, the subject starts at 110.
void MessageListControl::SetColumns(int32_t from, int32_t subject, int32_t date) {
    const int32_t left = GumpArtSizeOf(FrameArt + 3).width;
    const int32_t right = Width() - GumpArtSizeOf(ScrollArt).width - left;
    PushTextStyle(DateStyle);
    const int32_t dateWidth = UnicodeTextWidth(u"12/30/99    ");
    PopTextStyle();
    fromColumn_ = from >= 0 ? from : left;
    dateColumn_ = date >= 0 ? date : right - dateWidth;
    subjectColumn_ = subject >= 0 ? subject : (fromColumn_ + dateColumn_) / 2;
    // In a very narrow list the computed places may fall below 0; the subject and date columns
    // then take 1 and 2.
    subjectColumn_ = subjectColumn_ < 0 ? 1 : subjectColumn_;
    dateColumn_ = dateColumn_ < 0 ? 2 : dateColumn_;
}

void MessageListControl::Select(int32_t first, int32_t last) {
    selectionFirst_ = first;
    selectionLast_ = last;
}

void MessageListControl::DrawHeader(const std::u16string& text, int32_t style, uint16_t colour, int32_t x) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    // The clip is the first row of the inner area, so a long title cannot run down into the
    // message rows or out over the frame.
    painter.SetClip({inner_.left, inner_.top, inner_.right, inner_.top + MessengerRowHeight});
    PushTextStyle(static_cast<uint32_t>(style));
    DrawUnicodeText(painter, text.c_str(), x, inner_.top, colour);
    PopTextStyle();
}

void MessageListControl::Rebuild() {
    DrawListFrame();
    DeleteRows();
    MessengerState& state = Messenger();
    if (!MessengerConnectionOpen()) {
        // This is written to the shared messenger state and not just to this list, so it stays
        // after the connection returns until other code sets a new state.
        state.MessengerListState = MessengerNotAvailable;
    }
    const int32_t statusX = fromColumn_ + 2;
    switch (state.MessengerListState) {
    case MessengerWaitingForList:
        headerText_ = u"Waiting for messages...";
        DrawHeader(headerText_, StatusStyle, StatusColour, statusX);
        break;
    case MessengerProcessingList:
        headerText_ = u"Processing...";
        DrawHeader(headerText_, StatusStyle, StatusColour, statusX);
        break;
    case MessengerListReceived:
        if (TheMessageStore().Count() == 0) {
            headerText_ = u"You have no messages.";
            DrawHeader(headerText_, StatusStyle, PlainColour, statusX);
            break;
        }
        headerText_ = u"From Subject Date";
        DrawHeader(Padded(u"From"), TitleStyle, StatusColour, fromColumn_ + 2);
        DrawHeader(Padded(u"Subject"), TitleStyle, StatusColour, subjectColumn_ + 2);
        DrawHeader(Padded(u"Date"), TitleStyle, StatusColour, dateColumn_ + 2);
        BuildRows();
        break;
    default:
        headerText_ = u"Tolvar Messenger not available";
        DrawHeader(headerText_, StatusStyle, NotAvailableColour, statusX);
        break;
    }
    PlaceThumb();
}

void MessageListControl::BuildRows() {
    const MessageStore& store = TheMessageStore();
    const std::vector<size_t> starts = GroupStarts(store);
    const int32_t rowWidth = inner_.Width();
    // The first row starts one row height below the inner top, because the column titles hold that
    // place and do not scroll.
    int32_t y = inner_.top - scrollPosition_ + MessengerRowHeight;
    int32_t counted = 0;
    size_t groupRows = 0, messageRows = 0;
    const auto visible = [&](int32_t top) {
        // Only a row that fits whole between the titles and the lower edge is made; one that is
        // partly covered is left out.
        return top >= inner_.top + MessengerRowHeight && top + MessengerRowHeight <= inner_.bottom;
    };
    for (size_t g = 0; g + 1 < starts.size(); ++g) {
        const size_t first = starts[g], end = starts[g + 1];
        int32_t lowestRead = 1;
        for (size_t i = first; i < end; ++i) {
            // One unread message is enough to style the whole group as unread: read states 1, 0, 1
            // have the minimum 0.
            lowestRead = std::min(lowestRead, store.At(i).readState);
        }
        // Just the group holding the first selected message is open. A selection that runs on into
        // the next group does not open that one.
        const bool open = selectionFirst_ >= 0 && static_cast<size_t>(selectionFirst_) >= first &&
                          static_cast<size_t>(selectionFirst_) < end;
        if (visible(y) && groupRows < MessengerMaxRows) {
            auto* row = new MessengerRow(this, MessengerRowKind::Group, static_cast<int32_t>(first),
                                         {inner_.left, y, inner_.right, y + MessengerRowHeight});
            row->SetOpen(open);
            const MessengerMessage& head = store.At(first);
            row->AddCell(15, rowWidth - 17, lowestRead == 0 ? MessengerUnreadRowStyle : MessengerReadRowStyle,
                         MessageGroupTitle(end - first, head.toName, head.fromName), false);
            ++groupRows;
        }
        // Position and count advance for rows out of view too, since the scroll range must cover
        // the whole content.
        y += MessengerRowHeight;
        ++counted;
        if (!open) {
            continue;
        }
        for (size_t i = first; i < end; ++i) {
            if (visible(y) && messageRows < MessengerMaxRows) {
                const auto index = static_cast<int32_t>(i);
                const bool selected = index >= selectionFirst_ && index <= selectionLast_;
                auto* row = new MessengerRow(this, MessengerRowKind::Message, index,
                                             {inner_.left, y, inner_.right, y + MessengerRowHeight});
                row->SetSelected(selected);
                const MessengerMessage& message = store.At(i);
                const uint32_t style =
                    message.readState == 0 ? MessengerUnreadRowStyle : MessengerReadRowStyle;
                // Columns are measured from the list's edge but cells from the row's, which starts
                // at inner_.left. With that edge and the sender column at 10 and the subject at
                // 110, the sender cell starts at 30 and is 100 - 30 - 8 = 62 wide.
                const int32_t from = fromColumn_ - inner_.left + FromIndent;
                const int32_t subject = subjectColumn_ - inner_.left;
                const int32_t date = dateColumn_ - inner_.left;
                row->AddCell(from, subject - from - CellGap, style, message.fromName, selected);
                row->AddCell(subject, date - subject - CellGap, style, message.subject, selected);
                row->AddCell(date, rowWidth - date, style, message.dateText, selected);
                ++messageRows;
            }
            y += MessengerRowHeight;
            ++counted;
        }
    }
    // The added row height stands for the titles. With rows of 20, 15 counted rows in an inner
    // height of 200 give 300 - 200 + 20 = 120, or six rows to scroll.
    scrollRange_ = RangeOf(counted * MessengerRowHeight + inner_.top - inner_.bottom + MessengerRowHeight,
                           MessengerRowHeight);
}

void MessageListControl::RowPressed(const MessengerRow& row) {
    const int32_t index = row.Index();
    const bool alone = selectionFirst_ == index && selectionLast_ == index;
    if (row.Kind() == MessengerRowKind::Group) {
        // Open tells how the row stood at the last rebuild. Pressing an open group clears the
        // selection, which closes it; pressing a closed one selects its first message, which opens
        // it.
        if (row.Open()) {
            Select(-1, -1);
        } else if (alone) {
            owner_->OnCommand(49);
        } else {
            Select(index, index);
        }
        return;
    }
    const platform::Display& display = platform::TheDisplay();
    const bool shift = display.IsKeyDown(platform::vk::Shift);
    const bool otherModifier =
        display.IsKeyDown(platform::vk::Control) || display.IsKeyDown(platform::vk::Menu);
    if (shift && !otherModifier) {
        // Shift needs an earlier selection to extend, so without one the press is ignored.
        if (selectionFirst_ < 0) {
            return;
        }
        // The range stays in ascending order. From 4 to 6, a press on 2 gives 2 to 4, as the old
        // first message becomes the last, and a press on 9 gives 4 to 9.
        if (index < selectionFirst_) {
            selectionLast_ = selectionFirst_;
            selectionFirst_ = index;
        } else {
            selectionLast_ = index;
        }
        return;
    }
    // Pressing the one message that is already selected sends command 49 to the owning window;
    // within a wider selection the press narrows it to that message.
    if (alone) {
        owner_->OnCommand(49);
        return;
    }
    Select(index, index);
}

AddressListControl::AddressListControl(MessengerGump* owner, uint8_t flag)
    : MessengerList(owner), flag_(flag) {}

void AddressListControl::Rebuild() {
    DrawListFrame();
    DeleteRows();
    const AddressStore& store = TheAddressStore();
    // This list has no title row, so its rows start at the inner top and the range below adds no
    // extra row.
    int32_t y = inner_.top - scrollPosition_;
    size_t made = 0;
    for (size_t i = 0; i < store.Count(); ++i, y += MessengerRowHeight) {
        // Skipped entries still move y on through the loop header, which keeps the later ones in
        // their places.
        if (y < inner_.top || y + MessengerRowHeight > inner_.bottom || made >= MessengerMaxRows) {
            continue;
        }
        const auto index = static_cast<int32_t>(i);
        auto* row = new MessengerRow(this, MessengerRowKind::Address, index,
                                     {inner_.left, y, inner_.right, y + MessengerRowHeight});
        row->SetSelected(index == selected_);
        row->AddCell(2, inner_.Width() - 2, MessengerReadRowStyle, AddressRowText(i), index == selected_);
        ++made;
    }
    scrollRange_ =
        RangeOf(static_cast<int32_t>(store.Count()) * MessengerRowHeight + inner_.top - inner_.bottom, 0);
    PlaceThumb();
}

void AddressListControl::RowPressed(const MessengerRow& row) {
    // Holds a store index, and one at a time: the next rebuild highlights the row with this index.
    selected_ = row.Index();
}
