/*
 * Checks how DemoBooks keeps what a player writes. Titles are saved with KeepTitle and pages with
 * KeepPage, and each is read back by opening the book again: Open returns the header packet first
 * and the pages packet second. One DemoBooks serves the whole test, so later steps see what
 * earlier ones saved. A title is kept only for a book that has been opened, which makes the order
 * of the calls matter.
 */
#include "testkit/demo_books.h"
#include "testkit/world_packets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::DemoBooks;

constexpr uint32_t BackpacksBook = 0x40001013u, BoughtBook = 0x40001100u, Unknown = 0x40001234u;

// High byte first, so 0x1234 is added as 12 34; PutU32 builds on this with the high half first.
void PutU16(std::vector<uint8_t>& packet, uint16_t value) {
    packet.push_back(static_cast<uint8_t>(value >> 8));
    packet.push_back(static_cast<uint8_t>(value));
}

void PutU32(std::vector<uint8_t>& packet, uint32_t value) {
    PutU16(packet, static_cast<uint16_t>(value >> 16));
    PutU16(packet, static_cast<uint16_t>(value));
}

// A saved page as the book window sends it: one page, its lines NUL-ended; lineCount as told.
std::vector<uint8_t> SavedPage(uint32_t book, uint16_t page, uint16_t lineCount,
                               const std::vector<std::string>& lines) {
    // The two length bytes stay 0; the helper does not fill them in.
    std::vector<uint8_t> packet{0x66, 0, 0};
    PutU32(packet, book);
    PutU16(packet, 1);
    PutU16(packet, page);
    // Written as given, even when it differs from the number of lines, so that a case can tell a
    // wrong count.
    PutU16(packet, lineCount);
    for (const std::string& line : lines) {
        packet.insert(packet.end(), line.begin(), line.end());
        packet.push_back(0);
    }
    return packet;
}

// The pages packet of the book as it opens, as text: its bytes after the header.
std::string OpenedPages(DemoBooks& books, uint32_t serial) {
    const std::vector<std::vector<uint8_t>> opened = books.Open(serial);
    // A wrong count is reported without ending the test, and the empty string returned then keeps
    // opened[1] from being read past the end.
    EXPECT_EQ(opened.size(), 2u);
    return opened.size() == 2 ? std::string(opened[1].begin(), opened[1].end()) : std::string();
}

TEST(DemoBooks, EveryBookOpensWritableAndKeepsItsPagesOnceOpened) {
    DemoBooks books(BackpacksBook);
    EXPECT_NE(OpenedPages(books, BackpacksBook).find("Write here."), std::string::npos)
        << "the backpack's book comes written in";
    EXPECT_EQ(books.Open(BoughtBook).front(),
              testkit::BookHeaderPacket(BoughtBook, true, true, DemoBooks::PageCount, "", ""))
        << "a bought book opens blank, to be written in";
    // The window's saved title and author travel in a header of the same layout.
    books.KeepTitle(
        testkit::BookHeaderPacket(BoughtBook, true, true, DemoBooks::PageCount, "Ledger", "Hero"));
    // This book has not been opened yet, so its title must be dropped; opening it below shows
    // blank fields.
    books.KeepTitle(testkit::BookHeaderPacket(Unknown, true, true, DemoBooks::PageCount, "Stray", "Nobody"));
    EXPECT_EQ(books.Open(BoughtBook).front(),
              testkit::BookHeaderPacket(BoughtBook, true, true, DemoBooks::PageCount, "Ledger", "Hero"));
    EXPECT_EQ(books.Open(Unknown).front(),
              testkit::BookHeaderPacket(Unknown, true, true, DemoBooks::PageCount, "", ""))
        << "a book never opened keeps no title";

    struct Case {
        const char* what;
        std::vector<uint8_t> packet;
        uint32_t book;
        const char* words;
        bool kept;
    };
    // The cases run in turn on the same books, so each has words of its own. Page 3 tells 500
    // lines but sends one and is kept, while 0xFFFF stands for no count and keeps nothing.
    const Case cases[] = {
        {"a page of the bought book", SavedPage(BoughtBook, 2, 1, {"bought words"}), BoughtBook,
         "bought words", true},
        {"a page of the backpack's book", SavedPage(BackpacksBook, 1, 1, {"own words"}), BackpacksBook,
         "own words", true},
        {"a page past the last", SavedPage(BoughtBook, DemoBooks::PageCount + 1, 1, {"past"}), BoughtBook,
         "past", false},
        {"page 0", SavedPage(BoughtBook, 0, 1, {"zero"}), BoughtBook, "zero", false},
        {"more lines told than sent", SavedPage(BoughtBook, 3, 500, {"short"}), BoughtBook, "short", true},
        {"no line count", SavedPage(BoughtBook, 4, 0xFFFF, {"endless"}), BoughtBook, "endless", false},
    };
    for (const Case& c : cases) {
        books.KeepPage(c.packet);
        EXPECT_EQ(OpenedPages(books, c.book).find(c.words) != std::string::npos, c.kept) << c.what;
    }
    // Page 2 was saved by the first case, and the saves to page 3 and the refused ones since must
    // have left it alone.
    EXPECT_NE(OpenedPages(books, BoughtBook).find("bought words"), std::string::npos)
        << "a page stays when another is saved";
}

} // namespace
