/*
 * Keeps written books in memory, keyed by serial, and turns them into packets and back. Open
 * answers with a book's header and pages and is also where serials other than the constructor's
 * enter the map. KeepPage and KeepTitle overwrite parts of a book already there, so such a book
 * has to be opened once before anything saved in it is kept.
 */
#include "testkit/demo_books.h"

#include "testkit/demo_packet_reads.h"
#include "testkit/world_packets.h"

namespace testkit {

namespace {

constexpr size_t TitleWidth = 60, AuthorWidth = 30;

// The NUL-ended text at the place, no longer than width and never past the packet's end.
std::string ReadText(const std::vector<uint8_t>& packet, size_t at, size_t width) {
    std::string text;
    for (size_t i = at; i < at + width && i < packet.size() && packet[i] != 0; ++i) {
        text.push_back(static_cast<char>(packet[i]));
    }
    return text;
}

} // namespace

DemoBooks::DemoBooks(uint32_t firstBookSerial) {
    books_[firstBookSerial] = {
        "Notes", "The Demo", {{"Write here.", "Right-click to close;", "the server keeps it."}, {}, {}, {}}};
}

std::vector<std::vector<uint8_t>> DemoBooks::Open(uint32_t serial) {
    // Indexing the map creates a blank book for an unknown serial, which later lets KeepPage and
    // KeepTitle find it.
    const Book& book = books_[serial];
    std::vector<BookPageText> pages;
    for (size_t page = 0; page < book.pages.size(); ++page) {
        pages.push_back({static_cast<uint16_t>(page + 1), book.pages[page]});
    }
    return {BookHeaderPacket(serial, true, true, PageCount, book.title, book.author),
            BookPagesPacket(serial, pages)};
}

void DemoBooks::KeepPage(const std::vector<uint8_t>& packet) {
    // Serial, one page, its number, its line count, then NUL-ended UTF-8 lines.
    const auto book = books_.find(ReadU32(packet, 3));
    if (book == books_.end() || ReadU16(packet, 7) != 1) {
        return;
    }
    const uint16_t page = ReadU16(packet, 9);
    const uint16_t lineCount = ReadU16(packet, 11);
    std::vector<std::vector<std::string>>& pages = book->second.pages;
    // Page numbers start at 1, so 0 must be refused here: page - 1 would fall outside the list
    // below.
    if (page < 1 || page > pages.size() || lineCount == 0xFFFF) {
        return;
    }
    std::vector<std::string> lines;
    size_t at = 13;
    for (uint16_t line = 0; line < lineCount && at < packet.size(); ++line) {
        std::string text = ReadText(packet, at, packet.size() - at);
        // The extra 1 steps over the NUL, so an empty line still advances: "ab" at 13 puts the
        // next line at 16.
        at += text.size() + 1;
        lines.push_back(std::move(text));
    }
    pages[page - 1] = std::move(lines);
}

void DemoBooks::KeepTitle(const std::vector<uint8_t>& packet) {
    const auto book = books_.find(ReadU32(packet, 1));
    if (book == books_.end()) {
        return;
    }
    // The title fills bytes 9 to 68 and the author 69 to 98; a packet that ends early gives
    // shorter or empty texts.
    book->second.title = ReadText(packet, 9, TitleWidth);
    book->second.author = ReadText(packet, 9 + TitleWidth, AuthorWidth);
}

} // namespace testkit
