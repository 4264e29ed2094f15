#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// Building and reading packets. A packet is a byte array: byte 0 is the id; a variable-length
// packet holds its total length in bytes 1-2, in host order while the program works on it.

// No packet is longer than its u16 length field can say.
inline constexpr size_t MaxPacketLength = 0xFFFF;

// A client packet under construction in a buffer of known capacity, its own or the caller's. The
// writer keeps its own write position and never writes outside its buffer: a write that does not
// fit writes nothing and marks the packet failed, and a failed packet is never sent. A
// fixed-length packet is as long as its table says: its bytes are zeroed when it is begun, and a
// write past that length fails like one past the buffer.
class PacketWriter {
  public:
    // Owns a buffer of capacity bytes (at most MaxPacketLength).
    explicit PacketWriter(size_t capacity = MaxPacketLength);
    // Borrows the caller's buffer (at most its first MaxPacketLength bytes), which outlives the writer.
    explicit PacketWriter(std::span<uint8_t> buffer);
    PacketWriter(const PacketWriter&) = delete;
    PacketWriter& operator=(const PacketWriter&) = delete;

    // Starts a packet afresh; the writer may be reused for the next packet once one is sent.
    void Begin(uint8_t id);
    void BeginExtended(uint16_t subcommand);

    void WriteByte(uint8_t value);
    // Big-endian, like every integer on the game wire.
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteBytes(std::span<const uint8_t> bytes);
    // UTF-16 units little-endian: the fields that carry them travel that way.
    void WriteUnicode(std::u16string_view text);
    // An 8-bit text NUL-padded (and cut) to exactly width bytes.
    void WriteFixedText(std::string_view text, size_t width);

    // The packet's current end.
    size_t Position() const { return end_; }
    size_t Capacity() const { return buffer_.size(); }
    bool IsFailed() const { return failed_; }

    // The packet as it is queued: a variable-length packet gets its length field. Empty when a
    // write failed or no packet was begun, so that nothing of it can be sent.
    std::span<const uint8_t> Finish();

  private:
    // Where count bytes go at the packet's end; null, and the packet failed, when they do not fit.
    uint8_t* Reserve(size_t count);

    // Not cleared when made: Begin clears the header (a fixed packet's whole length) and every other
    // byte up to the end is written before it is handed out. Clearing the whole capacity for each
    // packet cost more than most packets' own writing.
    std::unique_ptr<uint8_t[]> owned_;
    std::span<uint8_t> buffer_;
    // The packet's bound: the buffer for a variable-length packet, the table length for a fixed one.
    size_t limit_ = 0;
    size_t end_ = 0;
    bool failed_ = false;
};

// The field writers by the names the builders use.
inline void PacketBegin(PacketWriter& packet, uint8_t id) {
    packet.Begin(id);
}
inline void PacketBeginExtended(PacketWriter& packet, uint16_t subcommand) {
    packet.BeginExtended(subcommand);
}
inline void PacketWriteByte(PacketWriter& packet, uint8_t value) {
    packet.WriteByte(value);
}
inline void PacketWriteUInt16(PacketWriter& packet, uint16_t value) {
    packet.WriteUInt16(value);
}
inline void PacketWriteUInt32(PacketWriter& packet, uint32_t value) {
    packet.WriteUInt32(value);
}
inline void PacketWriteBytes(PacketWriter& packet, const void* source, size_t count) {
    packet.WriteBytes({static_cast<const uint8_t*>(source), count});
}
inline void PacketWriteUnicode(PacketWriter& packet, const char16_t* text, size_t count) {
    packet.WriteUnicode({text, count});
}
inline void PacketWriteFixedText(PacketWriter& packet, std::string_view text, size_t width) {
    packet.WriteFixedText(text, width);
}

// Total length: the length field for a variable-length id (0 when the bytes are too few to hold
// it), the table length for a fixed one, and 1 for an id above the table (framing hands such bytes
// on one at a time); 0 for no bytes at all.
size_t PacketGetLength(std::span<const uint8_t> packet);
// Where the fields start: 3 for a variable-length id, 1 for a fixed one, 0 above the table.
size_t PacketPayloadStart(std::span<const uint8_t> packet);

// The one way a received packet is read: fields in order from a position counted from the first
// payload byte, inside the bytes it was framed with. A field that does not fit inside the packet
// reads as 0 (or an empty text), leaves the position where it was and marks the reader bad; the
// reader never touches a byte beyond the packet.
class PacketReader {
  public:
    explicit PacketReader(std::span<const uint8_t> packet, int position = 0);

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
    std::span<const uint8_t> Packet() const { return packet_; }

  private:
    std::span<const uint8_t> packet_;
    size_t payloadStart_;
    int position_;
    bool bad_ = false;
};

// The field readers by name, over the same bounds: true and the value when the field fits,
// otherwise false, 0 and the position unchanged.
bool PacketReadByte(std::span<const uint8_t> packet, int& position, uint8_t& out);
bool PacketReadUInt16(std::span<const uint8_t> packet, int& position, uint16_t& out);
bool PacketReadUInt32(std::span<const uint8_t> packet, int& position, uint32_t& out);
bool PacketReadStringChecked(std::span<const uint8_t> packet, int& position, const char*& out);
// Bounded as well: a range that does not fit gives a null pointer and leaves the position.
const uint8_t* PacketReadPointer(std::span<const uint8_t> packet, int& position, size_t count);
// A text without its NUL inside the packet reads as the empty text, position unchanged.
const char* PacketReadString(std::span<const uint8_t> packet, int& position);
