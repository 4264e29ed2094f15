/*
 * Builds the menu window from the recorded entries and turns a click on a row into a reply to the
 * server. The constructor measures the texts, sizes and places the window, and paints two pictures
 * of equal size, one plain and one highlighted. Hovering restores the plain picture and copies one
 * row of the highlighted one over it, so no text is drawn again. Row numbers index the tags, which
 * are stored in the order of the painted rows. Closing lifts the object's highlight and clears the
 * shared record.
 */
#include "windows/server/context_menu_gump.h"

#include "core/call_hook.h"
#include "core/wide_string.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "gfx/painter.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "windows/server/context_menu.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

constexpr uint16_t ContextMenuChoice = 0x15;
constexpr int32_t ButtonLeft = 22;
// The button sits this far below the top of the text area's last row end.
constexpr int32_t ButtonDrop = 19;
constexpr int32_t ButtonGap = 12;
// Distance kept from the game area's far edge when the menu would pass it.
constexpr int32_t EdgeGap = 10;

// Colours are held in 555 form, including those sent with an entry, and are converted only for a
// 565 picture.
uint16_t InLayout(uint16_t colour, PixelLayout layout) {
    return layout == PixelLayout::Rgb565 ? Convert555To565(colour) : colour;
}

void OpenFullForm(Gump*) {
    ShowFullContextMenu();
}

// x when the menu fits before the far edge, else pulled back to end EdgeGap before it; never
// before 0.
int32_t PlaceAlong(int32_t wanted, int32_t size, int32_t area) {
    // In an area of 800, a menu of 200 wanted at 599 stays there, while one wanted at 600 moves to
    // 590. A menu of 900 would land at -110 and is put at 0.
    const int32_t place = wanted + size < area ? wanted : area - size - EdgeGap;
    return std::max(place, 0);
}

void SendChoice(uint32_t serial, uint16_t tag) {
    PacketWriter packet(16);
    PacketBeginExtended(packet, ContextMenuChoice);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, tag);
    SendPacket(packet);
}

} // namespace

ContextMenuGump::ContextMenuGump(Form form, const ContextMenuRecord& record)
    : Gump(0, 0, nullptr, 1, 0, 0), form_(form), serial_(record.serial) {
    int32_t rowWidth = 0;
    // One sample text sets the height of all rows, which lets RowAt find a row by plain division.
    MeasureUnicodeText(u"jL", &rowWidth, &rowHeight_, nullptr);
    struct Row {
        WideString text;
        // Points into the record's entries, which stay unchanged while the constructor runs.
        const ContextMenuEntry* entry;
    };
    std::vector<Row> rows;
    bool anySecondary = false;
    for (const ContextMenuEntry& entry : record.entries) {
        const bool secondary = (entry.flags & ContextMenuEntry::Secondary) != 0;
        // Noted before the skip below, since the left-out entries are the ones that call for the
        // button.
        anySecondary = anySecondary || secondary;
        if (form == Form::Short && secondary) {
            continue;
        }
        Row row{WideString(), &entry};
        GetCliloc(row.text, entry.textId, 0);
        int32_t width = 0;
        MeasureUnicodeText(row.text.c_str(), &width, nullptr, nullptr);
        textWidth_ = std::max(textWidth_, width);
        // Tags and rows grow together, so a row number picks the right tag even when secondary
        // entries are skipped.
        tags_.push_back(entry.tag);
        rows.push_back(std::move(row));
    }
    textHeight_ = static_cast<int32_t>(rows.size()) * rowHeight_;
    // Three rows of 18 with a widest text of 100 give 124 by 78. A button 20 high then sits at y
    // 73 and raises the height to 110.
    int32_t width = textWidth_ + 2 * Margin;
    int32_t height = textHeight_ + 2 * Margin;
    if (form == Form::Short && anySecondary) {
        auto* more = new Button(ButtonLeft, textHeight_ + ButtonDrop, ButtonType::Push, 0, OpenFullForm,
                                MoreButtonArt, MoreButtonPressedArt, 0);
        more->Link(this);
        height += more->Height() + ButtonGap;
    }
    SetRowStride(width);
    SetBounds(PlaceAlong(record.x, width, TheDisplayGeometry().GameAreaSize.width),
              PlaceAlong(record.y, height, TheDisplayGeometry().GameAreaSize.height), width, height);
    Image16* shown = CreateLayerPicture(0);
    if (shown == nullptr) {
        return;
    }
    const PixelLayout layout = shown->layout;
    normal_ = Image16(shown->width, shown->height, layout);
    highlighted_ = Image16(shown->width, shown->height, layout);
    DrawFrameOverSurface(FrameArt, normal_, true);
    // Zeroes one pixel in four, at odd x and odd y, for the mesh. This comes before the text, so
    // the letters stay whole.
    for (int32_t y = 1; y < normal_.height; y += 2) {
        for (int32_t x = 1; x < normal_.width; x += 2) {
            normal_.pixels[static_cast<size_t>(y) * normal_.width + static_cast<size_t>(x)] = 0;
        }
    }
    std::fill(highlighted_.pixels.begin(), highlighted_.pixels.end(), InLayout(HighlightColour, layout));
    Painter normalPainter(normal_.View());
    Painter highlightPainter(highlighted_.View());
    for (size_t index = 0; index < rows.size(); ++index) {
        const ContextMenuEntry& entry = *rows[index].entry;
        const bool disabled = (entry.flags & ContextMenuEntry::Disabled) != 0;
        const int32_t top = Margin + static_cast<int32_t>(index) * rowHeight_;
        uint16_t colour = TextColour;
        // Disabled wins over an entry's own colour.
        if (disabled) {
            colour = DisabledColour;
        } else if ((entry.flags & ContextMenuEntry::Coloured) != 0) {
            colour = entry.colour;
        }
        DrawUnicodeText(normalPainter, rows[index].text.c_str(), Margin, top, InLayout(colour, layout));
        // The highlighted picture ignores an entry's own colour and keeps only the disabled
        // distinction.
        DrawUnicodeText(highlightPainter, rows[index].text.c_str(), Margin, top,
                        InLayout(disabled ? DisabledColour : TextColour, layout));
    }
    *shown = normal_;
}

bool ContextMenuGump::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

int32_t ContextMenuGump::RowAt(int32_t x, int32_t y) const {
    // The height test also guards the division below. With rows of 18, y 47 gives (47 - 12) / 18,
    // which is row 1.
    if (rowHeight_ <= 0 || x < Margin || x >= Margin + textWidth_ || y < Margin ||
        y >= Margin + textHeight_) {
        return -1;
    }
    return (y - Margin) / rowHeight_;
}

void ContextMenuGump::ShowHighlightedRow(int32_t row) {
    // Moving the pointer within one row costs no copying.
    if (row == highlightedRow_) {
        return;
    }
    highlightedRow_ = row;
    Image16* shown = LayerPicture(0);
    if (shown == nullptr) {
        return;
    }
    *shown = normal_;
    // The plain picture just restored has already erased the previous highlight, so no row means
    // nothing more to do.
    if (row < 0) {
        return;
    }
    const int32_t top = Margin + row * rowHeight_;
    for (int32_t y = top; y < top + rowHeight_ && y < shown->height; ++y) {
        // Only the text width is copied, so the frame at both sides stays plain. For row 1 of
        // height 18 in a picture 124 wide, the first start is 30 * 124 + 12 = 3732.
        const size_t start = static_cast<size_t>(y) * shown->width + Margin;
        std::copy_n(highlighted_.pixels.begin() + static_cast<std::ptrdiff_t>(start), textWidth_,
                    shown->pixels.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

void ContextMenuGump::OnMouseHover(int32_t x, int32_t y) {
    PlayerMobile* player = ThePlayer();
    DynamicObject* object = FindObjectBySerial(serial_);
    // The serial test keeps repeated hover calls from redrawing the object each time. The window
    // is stored too, so that ClearObjectHighlight can tell whose highlight it is.
    if (player != nullptr && object != nullptr && player->highlightSerial != serial_) {
        player->highlightSerial = serial_;
        player->highlightWindow = Weak<Gump>(this);
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
    SetCursorKind(0);
    ShowHighlightedRow(RowAt(x, y));
}

void ContextMenuGump::OnMouseLeave() {
    if (DynamicObject* object = FindObjectBySerial(serial_)) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
    ShowHighlightedRow(-1);
}

void ContextMenuGump::OnLButtonUp(int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    // A click outside the rows, or on a menu whose object has vanished, sends nothing but still
    // closes the menu.
    if (row >= 0 && static_cast<size_t>(row) < tags_.size() && FindObjectBySerial(serial_) != nullptr) {
        SendChoice(serial_, tags_[static_cast<size_t>(row)]);
    }
    CloseContextMenu();
}

void ContextMenuGump::OnRButtonUp(int32_t, int32_t) {
    CloseContextMenu();
}

// The object stays marked only while its menu is open: a highlight this menu set goes with it.
void ContextMenuGump::ClearObjectHighlight() {
    PlayerMobile* player = ThePlayer();
    // A highlight since taken over by another window or object is left alone.
    if (player == nullptr || player->highlightSerial != serial_ || player->highlightWindow.Get() != this) {
        return;
    }
    player->highlightSerial = 0;
    player->highlightWindow.Reset();
}

void ContextMenuGump::OnClosing() {
    // The highlight goes before the object is invalidated, so that its redraw finds it unmarked.
    ClearObjectHighlight();
    if (DynamicObject* object = FindObjectBySerial(serial_)) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
    ContextMenuRecord& record = TheContextMenuRecord();
    // The window is already null here when CloseContextMenu started the closing. If the record
    // names another live window, that menu's state must survive.
    if (record.window.Get() == this || record.window.Get() == nullptr) {
        record.window.Reset();
        record.open = false;
    }
}
