#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testkit {

// The books a demo character writes in: the backpack's own and every blank one bought since, each
// with its title, author and pages as the player last saved them.
class DemoBooks {
  public:
    static constexpr uint16_t PageCount = 4;

    // The backpack's book, which comes written in.
    explicit DemoBooks(uint32_t firstBookSerial);

    // The book of the serial as it opens: its header and its pages. A book not written in yet opens
    // blank.
    std::vector<std::vector<uint8_t>> Open(uint32_t serial);
    // A saved page (0x66) of a book opened before; anything else is left.
    void KeepPage(const std::vector<uint8_t>& packet);
    // A saved title and author (0x93) of a book opened before; anything else is left.
    void KeepTitle(const std::vector<uint8_t>& packet);

  private:
    struct Book {
        std::string title;
        std::string author;
        std::vector<std::vector<std::string>> pages = std::vector<std::vector<std::string>>(PageCount);
    };
    std::map<uint32_t, Book> books_;
};

} // namespace testkit
