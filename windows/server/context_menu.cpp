/*
 * Runs a context menu from request to closing, with all state in one shared record.
 * NoteContextMenuRequest stores the serial and position, HandleContextMenuPacket accepts only an
 * answer for that serial and fills in the entries, and OpenForm builds a window from them. The
 * full form reuses the same entries and position.
 */
#include "windows/server/context_menu.h"

#include "core/hook_tables.h"
#include "display/pointer_input.h"
#include "net/packet_fields.h"
#include "windows/server/context_menu_gump.h"
#include "windows/server/extended_command_windows.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_view_requests.h"

namespace {

constexpr int32_t ServerTextBase = 3000000;

void OpenForm(ContextMenuGump::Form form) {
    // Closing comes first because it clears the record's window and open flag, which are set below
    // for the new window.
    CloseContextMenu();
    ContextMenuRecord& record = TheContextMenuRecord();
    auto* window = new ContextMenuGump(form, record);
    record.window = window;
    record.open = true;
    window->Link(nullptr);
    window->BringToFront(false);
}

} // namespace

ContextMenuRecord& TheContextMenuRecord() {
    return ContextObject<ContextMenuRecord>();
}

void NoteContextMenuRequest(uint32_t serial) {
    CloseContextMenu();
    ContextMenuRecord& record = TheContextMenuRecord();
    LastPointerPressPosition(record.x, record.y);
    record.serial = serial;
}

PacketStatus HandleContextMenuPacket(PacketReader& packet) {
    packet.ReadUInt16();
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t count = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    ContextMenuRecord& record = TheContextMenuRecord();
    // An answer to an earlier request, or for an object that has vanished, is ignored and leaves
    // the record untouched.
    if (serial != record.serial || FindObjectBySerial(serial) == nullptr) {
        return PacketStatus::Handled;
    }
    // A cut packet keeps the entries read whole before the cut, never zeros in place of the rest.
    std::vector<ContextMenuEntry> entries;
    entries.reserve(count);
    for (int index = 0; index < count; ++index) {
        ContextMenuEntry entry;
        entry.tag = packet.ReadUInt16();
        // A sent number of 6000 becomes text id 3006000.
        entry.textId = ServerTextBase + packet.ReadUInt16();
        entry.flags = packet.ReadUInt16();
        // FirstExtra covers two bits, and either one announces the value. The optional fields must
        // be read in this order, or later entries would be misread.
        if ((entry.flags & ContextMenuEntry::FirstExtra) != 0) {
            entry.firstExtra = packet.ReadUInt16();
        }
        if ((entry.flags & ContextMenuEntry::SecondExtra) != 0) {
            entry.secondExtra = packet.ReadUInt16();
        }
        if ((entry.flags & ContextMenuEntry::Coloured) != 0) {
            entry.colour = packet.ReadUInt16();
        }
        if (packet.IsBad()) {
            break;
        }
        entries.push_back(entry);
    }
    record.entries = std::move(entries);
    ShowContextMenu();
    // A cut packet is still reported as malformed, although its whole entries are already on show.
    return packet.IsBad() ? PacketStatus::Malformed : PacketStatus::Handled;
}

void ShowContextMenu() {
    OpenForm(ContextMenuGump::Form::Short);
}

void ShowFullContextMenu() {
    OpenForm(ContextMenuGump::Form::Full);
}

bool IsContextMenuOpen() {
    return TheContextMenuRecord().open;
}

bool ContextMenuHitTest(int32_t x, int32_t y) {
    const ContextMenuGump* window = TheContextMenuRecord().window.Get();
    return window != nullptr && window->ScreenRect().Contains(x, y);
}

void CloseContextMenu() {
    ContextMenuRecord& record = TheContextMenuRecord();
    record.open = false;
    if (ContextMenuGump* window = record.window.Get()) {
        // The reference is cleared before Close, so a nested call finds no window to close twice.
        record.window.Reset();
        window->Close();
    }
}
