/*
 * Decodes the book packets and passes the result to the book window. Both header layouts go
 * through one reader, which opens a window for the book or, when one is already open, refreshes
 * its title and author. The page packet only fills a window that is already open. Each handler
 * reads its whole packet before it looks up the book, so a truncated packet is Malformed and
 * changes no window, while an unknown serial counts as Handled.
 */
#include "windows/books/book_handlers.h"

#include "net/packet_fields.h"
#include "platform/utf_text.h"
#include "ui/gump.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The Length constants are field widths in the fixed layout; the Characters limits are one lower
// and cut the text of both layouts.
constexpr size_t BookTitleLength = 60;
constexpr size_t BookAuthorLength = 30;
constexpr size_t BookTitleCharacters = 59;
constexpr size_t BookAuthorCharacters = 29;
constexpr size_t BookPageLines = 20;
constexpr size_t BookLineCharacters = 79;

PacketStatus ReadBookHeader(PacketReader& packet, bool counted) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t writable = packet.ReadByte();
    const uint8_t secondFlag = packet.ReadByte();
    const uint16_t pageCount = packet.ReadUInt16();
    std::string title;
    std::string author;
    if (counted) {
        title = ReadWordCountedText(packet);
        author = ReadWordCountedText(packet);
    } else {
        title = TextOf(packet.ReadBytes(BookTitleLength));
        author = TextOf(packet.ReadBytes(BookAuthorLength));
    }
    // One check covers all the reads above, so nothing read so far may be acted on before it.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* book = FindObjectBySerial(serial);
    if (book == nullptr) {
        return PacketStatus::Handled;
    }
    title = CutUtf8(title, BookTitleCharacters);
    author = CutUtf8(author, BookAuthorCharacters);
    // For an open window the page count and both flag bytes of this header are dropped.
    if (Gump* window = FindWindowOf(GumpKind::BookGump, book)) {
        UpdateBookHeader(window, title, author);
        return PacketStatus::Handled;
    }
    OpenBookWindow(book, title, author, pageCount, writable, secondFlag, counted ? 2 : 1);
    return PacketStatus::Handled;
}

} // namespace

PacketStatus HandleBookHeaderPacket(PacketReader& packet) {
    return ReadBookHeader(packet, false);
}

PacketStatus HandleBookHeaderVariablePacket(PacketReader& packet) {
    return ReadBookHeader(packet, true);
}

PacketStatus HandleBookPagesPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t pageCount = packet.ReadUInt16();
    struct Page {
        uint16_t number = 0;
        std::vector<std::u16string> lines;
    };
    // Pages are gathered here first and applied only once the whole packet has parsed, so a bad
    // third page does not leave the first two changed.
    std::vector<Page> pages;
    // Every page takes at least its number and line count.
    if (packet.IsBad() || packet.Remaining() < size_t{pageCount} * 4) {
        return PacketStatus::Malformed;
    }
    for (uint16_t i = 0; i < pageCount && !packet.IsBad(); ++i) {
        Page page;
        page.number = packet.ReadUInt16();
        const uint16_t lineCount = packet.ReadUInt16();
        for (uint16_t line = 0; line < lineCount && !packet.IsBad(); ++line) {
            const std::string_view text = packet.ReadString();
            if (packet.IsBad()) {
                break;
            }
            // Lines past the twentieth are still read but not kept, because the next page's number
            // follows them in the packet.
            if (page.lines.size() < BookPageLines) {
                std::u16string wide = platform::Utf8ToUtf16(text);
                // The minimum makes this only ever shorten; a plain resize would pad short lines
                // with zero units.
                wide.resize(std::min(wide.size(), BookLineCharacters));
                page.lines.push_back(std::move(wide));
            }
        }
        pages.push_back(std::move(page));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    DynamicObject* book = FindObjectBySerial(serial);
    Gump* window = book != nullptr ? FindWindowOf(GumpKind::BookGump, book) : nullptr;
    if (window == nullptr) {
        return PacketStatus::Handled;
    }
    for (const Page& page : pages) {
        SetBookPage(window, page.number, page.lines);
    }
    return PacketStatus::Handled;
}
