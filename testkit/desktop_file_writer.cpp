/*
 * Builds a desktop layout in memory: the constructor starts the byte vector with a serial, and
 * later calls append records behind it, a tag byte first and then the tag's fields. The appending
 * methods return the writer, so calls chain, and their order is the order of the records. No tag
 * is checked against the method it is passed to, so the caller must pair them.
 */
#include "testkit/desktop_file_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

DesktopFileWriter::DesktopFileWriter(uint32_t serial) {
    AppendU32(bytes_, serial);
}

DesktopFileWriter& DesktopFileWriter::Window(uint8_t tag, int32_t x, int32_t y, uint8_t minimised) {
    bytes_.push_back(tag);
    AppendI32(bytes_, x);
    AppendI32(bytes_, y);
    bytes_.push_back(minimised);
    return *this;
}

// The size goes behind the minimised byte, so a sized record is the 10 bytes of Window plus 4.
DesktopFileWriter& DesktopFileWriter::SizedWindow(uint8_t tag, int32_t x, int32_t y, uint8_t minimised,
                                                  uint16_t width, uint16_t height) {
    Window(tag, x, y, minimised);
    AppendU16(bytes_, width);
    AppendU16(bytes_, height);
    return *this;
}

// The serial comes before the minimised byte here, the reverse of Spellbook.
DesktopFileWriter& DesktopFileWriter::Container(int32_t x, int32_t y, uint32_t serial, uint8_t minimised) {
    bytes_.push_back(3);
    AppendI32(bytes_, x);
    AppendI32(bytes_, y);
    AppendU32(bytes_, serial);
    bytes_.push_back(minimised);
    return *this;
}

DesktopFileWriter& DesktopFileWriter::SizedContainer(int32_t x, int32_t y, uint32_t serial, uint8_t minimised,
                                                     uint16_t width, uint16_t height) {
    bytes_.push_back(17);
    AppendI32(bytes_, x);
    AppendI32(bytes_, y);
    AppendU32(bytes_, serial);
    bytes_.push_back(minimised);
    AppendU16(bytes_, width);
    AppendU16(bytes_, height);
    return *this;
}

DesktopFileWriter& DesktopFileWriter::Spellbook(int32_t x, int32_t y, uint8_t minimised, uint8_t page,
                                                uint32_t serial) {
    bytes_.push_back(5);
    AppendI32(bytes_, x);
    AppendI32(bytes_, y);
    bytes_.push_back(minimised);
    bytes_.push_back(page);
    AppendU32(bytes_, serial);
    return *this;
}

DesktopFileWriter& DesktopFileWriter::Position(uint8_t tag, int32_t x, int32_t y) {
    bytes_.push_back(tag);
    AppendI32(bytes_, x);
    AppendI32(bytes_, y);
    return *this;
}

DesktopFileWriter& DesktopFileWriter::PositionAndByte(uint8_t tag, int32_t x, int32_t y, uint8_t value) {
    Position(tag, x, y);
    bytes_.push_back(value);
    return *this;
}

DesktopFileWriter& DesktopFileWriter::CombatBook(int32_t x, int32_t y, uint8_t minimised, uint8_t page) {
    Window(22, x, y, minimised);
    bytes_.push_back(page);
    return *this;
}

// No count is stored, so a reader must know from the tag how many values follow; three values make
// 1 + 3 * 4 = 13 bytes.
DesktopFileWriter& DesktopFileWriter::Values(uint8_t tag, std::initializer_list<int32_t> values) {
    bytes_.push_back(tag);
    for (const int32_t value : values) {
        AppendI32(bytes_, value);
    }
    return *this;
}

DesktopFileWriter& DesktopFileWriter::GameWindow(std::initializer_list<int32_t> values, uint8_t maximised) {
    Values(16, values);
    bytes_.push_back(maximised);
    return *this;
}

// No tag is added; when a record is meant, the caller gives it as the first byte.
DesktopFileWriter& DesktopFileWriter::Raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
}

} // namespace testkit
