#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testkit {

// Writes a desktop layout file record by record, each with the payload its tag stores.
class DesktopFileWriter {
  public:
    explicit DesktopFileWriter(uint32_t serial);

    // Tags 0, 1, 6 and 7: a position and the minimised byte.
    DesktopFileWriter& Window(uint8_t tag, int32_t x, int32_t y, uint8_t minimised);
    // Tags 2 and 4: with the window's size.
    DesktopFileWriter& SizedWindow(uint8_t tag, int32_t x, int32_t y, uint8_t minimised, uint16_t width,
                                   uint16_t height);
    DesktopFileWriter& Container(int32_t x, int32_t y, uint32_t serial, uint8_t minimised);
    DesktopFileWriter& SizedContainer(int32_t x, int32_t y, uint32_t serial, uint8_t minimised,
                                      uint16_t width, uint16_t height);
    DesktopFileWriter& Spellbook(int32_t x, int32_t y, uint8_t minimised, uint8_t page, uint32_t serial);
    // Tags 9 and 23: a position only.
    DesktopFileWriter& Position(uint8_t tag, int32_t x, int32_t y);
    // Tags 8, 15, 20 and 21: a position and one byte.
    DesktopFileWriter& PositionAndByte(uint8_t tag, int32_t x, int32_t y, uint8_t value);
    DesktopFileWriter& CombatBook(int32_t x, int32_t y, uint8_t minimised, uint8_t page);
    // Tags 10 to 14 and 24: a row of 32-bit values.
    DesktopFileWriter& Values(uint8_t tag, std::initializer_list<int32_t> values);
    DesktopFileWriter& GameWindow(std::initializer_list<int32_t> values, uint8_t maximised);
    // Any bytes, for tags without a payload and for damage.
    DesktopFileWriter& Raw(std::initializer_list<uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

} // namespace testkit
