#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Building and reading packets. A packet is a byte array: byte 0 is the id; a variable-length
// packet holds its total length in bytes 1-2, in host order while the program works on it.

// No packet is longer than its u16 length field can say. Writers never write past this bound, so
// a buffer of MaxPacketLength bytes holds any packet.
inline constexpr size_t MaxPacketLength = 0xFFFF;

// Write position of the fixed-length packet being built; a variable-length packet keeps its own
// position in its length field. One fixed-length packet is built at a time.
extern uint16_t FixedPacketWriteCursor;

void PacketBegin(uint8_t* packet, uint8_t id);
void PacketBeginExtended(uint8_t* packet, uint16_t subcommand);

// Writers append at the packet's current end. A write that would take the packet past
// MaxPacketLength is left out whole.
void PacketWriteByte(uint8_t* packet, uint8_t value);
void PacketWriteUInt16(uint8_t* packet, uint16_t value);
void PacketWriteUInt32(uint8_t* packet, uint32_t value);
void PacketWriteBytes(uint8_t* packet, const void* source, size_t count);
// UTF-16 units in the order they lie in memory on the original platform: little-endian.
void PacketWriteUnicode(uint8_t* packet, const char16_t* text, size_t count);
// An 8-bit text NUL-padded (and cut) to exactly width bytes.
void PacketWriteFixedText(uint8_t* packet, std::string_view text, size_t width);

// The packet's current end while it is built; its total length once finished.
size_t PacketWritePosition(const uint8_t* packet);

// Total length: the length field for a variable-length id, the table length for a fixed one,
// and 1 for an id above the table (framing hands such bytes on one at a time).
size_t PacketGetLength(const uint8_t* packet);
// Where the fields start: 3 for a variable-length id, 1 for a fixed one, 0 above the table.
size_t PacketPayloadStart(const uint8_t* packet);

// The one way a received packet is read: fields in order from a position counted from the first
// payload byte. A field that does not fit inside the packet reads as 0 (or an empty text),
// leaves the position where it was and marks the reader bad; the reader never touches a byte
// beyond the packet's length.
class PacketReader {
  public:
    explicit PacketReader(const uint8_t* packet, int position = 0);

    uint8_t ReadByte();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    // count raw bytes; empty when they do not all fit.
    std::span<const uint8_t> ReadBytes(size_t count);
    // An 8-bit text and its NUL; empty when no NUL follows inside the packet.
    std::string_view ReadString();
    // A text NUL-padded to width bytes: the bytes before the first NUL (all width without one).
    std::string_view ReadFixedText(size_t width);
    void Skip(size_t count);

    bool Fits(size_t width) const;
    bool IsBad() const { return bad_; }
    int Position() const { return position_; }
    size_t Remaining() const;
    const uint8_t* Packet() const { return packet_; }

  private:
    const uint8_t* packet_;
    size_t length_;
    size_t payloadStart_;
    int position_;
    bool bad_ = false;
};

// The field readers by name, over the same bounds: true and the value when the field fits,
// otherwise false, 0 and the position unchanged.
bool PacketReadByte(const uint8_t* packet, int& position, uint8_t& out);
bool PacketReadUInt16(const uint8_t* packet, int& position, uint16_t& out);
bool PacketReadUInt32(const uint8_t* packet, int& position, uint32_t& out);
bool PacketReadStringChecked(const uint8_t* packet, int& position, const char*& out);
// Bounded as well: a range that does not fit gives a null pointer and leaves the position.
const uint8_t* PacketReadPointer(const uint8_t* packet, int& position, size_t count);
// A text without its NUL inside the packet reads as the empty text, position unchanged.
const char* PacketReadString(const uint8_t* packet, int& position);
