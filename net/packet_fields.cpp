/*
 * Builds outgoing packets and reads incoming ones. A writer goes from Begin through the field
 * writes to Finish; each write claims its room through Reserve, and one failure makes Finish
 * return nothing until the next Begin. A reader checks each field against the packet before its
 * position moves, and keeps its bad mark once set. The free read functions make a new reader for
 * each call and carry the position in the caller's variable, so their failures are not remembered.
 */
#include "net/packet_fields.h"

#include "core/little_endian.h"
#include "net/packet_length_table.h"
#include "net/wire_order.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t VariableHeaderLength = 3;

// The length of a packet whose length is not in its bytes.
size_t FixedLengthOf(uint8_t id) {
    // TableLengthOf gives 0 for ids above the table; one byte lets framing still move past them.
    return id > HighestKnownPacketId ? 1 : TableLengthOf(id);
}

} // namespace

// owned_ is declared before buffer_, so the allocation exists when the span over it is made; the
// members must keep that order.
PacketWriter::PacketWriter(size_t capacity)
    : owned_(std::make_unique_for_overwrite<uint8_t[]>(std::min(capacity, MaxPacketLength))),
      buffer_(owned_.get(), std::min(capacity, MaxPacketLength)) {}

PacketWriter::PacketWriter(std::span<uint8_t> buffer)
    : buffer_(buffer.first(std::min(buffer.size(), MaxPacketLength))) {}

void PacketWriter::Begin(uint8_t id) {
    failed_ = false;
    end_ = 0;
    limit_ = IsVariableLengthId(id) ? buffer_.size() : FixedLengthOf(id);
    const size_t header = IsVariableLengthId(id) ? VariableHeaderLength : 1;
    // Fails for a fixed packet longer than the buffer, and for a variable one whose buffer holds
    // fewer than 3 bytes. end_ stays 0, so every later write fails as well.
    if (limit_ > buffer_.size() || header > limit_) {
        failed_ = true;
        return;
    }
    std::fill_n(buffer_.begin(), IsVariableLengthId(id) ? header : limit_, uint8_t{0});
    buffer_[0] = id;
    end_ = header;
}

void PacketWriter::BeginExtended(uint16_t subcommand) {
    Begin(0xBF);
    WriteUInt16(subcommand);
}

uint8_t* PacketWriter::Reserve(size_t count) {
    // end_ never passes limit_, so the subtraction cannot wrap, as adding a huge count to end_
    // could. With limit_ 10 and end_ 8, a count of 2 fits and 3 fails.
    if (failed_ || end_ == 0 || count > limit_ - end_) {
        failed_ = true;
        return nullptr;
    }
    uint8_t* at = buffer_.data() + end_;
    end_ += count;
    return at;
}

void PacketWriter::WriteByte(uint8_t value) {
    if (uint8_t* at = Reserve(1)) {
        *at = value;
    }
}

void PacketWriter::WriteUInt16(uint16_t value) {
    if (uint8_t* at = Reserve(2)) {
        WriteWireUInt16(at, value);
    }
}

void PacketWriter::WriteUInt32(uint32_t value) {
    if (uint8_t* at = Reserve(4)) {
        WriteWireUInt32(at, value);
    }
}

void PacketWriter::WriteBytes(std::span<const uint8_t> bytes) {
    if (uint8_t* at = Reserve(bytes.size())) {
        std::copy(bytes.begin(), bytes.end(), at);
    }
}

void PacketWriter::WriteUnicode(std::u16string_view text) {
    if (uint8_t* at = Reserve(text.size() * 2)) {
        for (size_t i = 0; i < text.size(); ++i) {
            WriteU16Le(at + 2 * i, static_cast<uint16_t>(text[i]));
        }
    }
}

void PacketWriter::WriteFixedText(std::string_view text, size_t width) {
    if (uint8_t* at = Reserve(width)) {
        // A text of width bytes or more fills the field and leaves no NUL.
        const size_t copied = std::min(text.size(), width);
        std::memcpy(at, text.data(), copied);
        std::memset(at + copied, 0, width - copied);
    }
}

std::span<const uint8_t> PacketWriter::Finish() {
    if (failed_ || end_ == 0) {
        return {};
    }
    // A fixed packet is sent at its table length however few fields were written; the rest stays
    // zero.
    if (!IsVariableLengthId(buffer_[0])) {
        return buffer_.first(limit_);
    }
    // The constructors cap the buffer at 0xFFFF bytes, so end_ fits the 16-bit field.
    WriteHostLengthField(buffer_.data(), static_cast<uint16_t>(end_));
    return buffer_.first(end_);
}

size_t PacketGetLength(std::span<const uint8_t> packet) {
    if (packet.empty()) {
        return 0;
    }
    if (!IsVariableLengthId(packet[0])) {
        return FixedLengthOf(packet[0]);
    }
    return packet.size() < VariableHeaderLength ? 0 : ReadHostLengthField(packet.data());
}

size_t PacketPayloadStart(std::span<const uint8_t> packet) {
    if (packet.empty() || packet[0] > HighestKnownPacketId) {
        return 0;
    }
    return IsVariableLengthId(packet[0]) ? VariableHeaderLength : 1;
}

PacketReader::PacketReader(std::span<const uint8_t> packet, int position)
    : packet_(packet), payloadStart_(PacketPayloadStart(packet)), position_(position) {}

bool PacketReader::Fits(size_t width) const {
    if (position_ < 0) {
        return false;
    }
    const size_t start = payloadStart_ + static_cast<size_t>(position_);
    // The first test keeps the subtraction from wrapping when the start lies past the end. In an
    // 8-byte variable-length packet at position 3, start is 6: a width of 2 fits, 4 does not.
    return start <= packet_.size() && width <= packet_.size() - start;
}

size_t PacketReader::Remaining() const {
    if (position_ < 0) {
        return 0;
    }
    const size_t start = payloadStart_ + static_cast<size_t>(position_);
    return start < packet_.size() ? packet_.size() - start : 0;
}

uint8_t PacketReader::ReadByte() {
    if (!Fits(1)) {
        bad_ = true;
        return 0;
    }
    return packet_[payloadStart_ + static_cast<size_t>(position_++)];
}

uint16_t PacketReader::ReadUInt16() {
    if (!Fits(2)) {
        bad_ = true;
        return 0;
    }
    const uint16_t value = ReadWireUInt16(packet_.data() + payloadStart_ + position_);
    position_ += 2;
    return value;
}

uint32_t PacketReader::ReadUInt32() {
    if (!Fits(4)) {
        bad_ = true;
        return 0;
    }
    const uint32_t value = ReadWireUInt32(packet_.data() + payloadStart_ + position_);
    position_ += 4;
    return value;
}

std::span<const uint8_t> PacketReader::ReadBytes(size_t count) {
    if (!Fits(count)) {
        bad_ = true;
        return {};
    }
    const uint8_t* start = packet_.data() + payloadStart_ + position_;
    position_ += static_cast<int>(count);
    return {start, count};
}

std::string_view PacketReader::ReadString() {
    const size_t left = Remaining();
    if (left == 0) {
        bad_ = true;
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(packet_.data() + payloadStart_ + position_);
    const void* nul = std::memchr(start, 0, left);
    if (nul == nullptr) {
        bad_ = true;
        return {};
    }
    const auto size = static_cast<size_t>(static_cast<const char*>(nul) - start);
    // Steps past the NUL, which the view leaves out: for "AB" the size is 2 and the position moves
    // by 3.
    position_ += static_cast<int>(size + 1);
    return {start, size};
}

std::string_view PacketReader::ReadFixedText(size_t width) {
    const std::span<const uint8_t> field = ReadBytes(width);
    // Empty when the field did not fit or width is 0. Otherwise the position has already moved by
    // the whole width, wherever the NUL lies.
    if (field.empty()) {
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(field.data());
    const void* nul = std::memchr(start, 0, width);
    return {start, nul == nullptr ? width : static_cast<size_t>(static_cast<const char*>(nul) - start)};
}

void PacketReader::Skip(size_t count) {
    if (!Fits(count)) {
        bad_ = true;
        return;
    }
    position_ += static_cast<int>(count);
}

bool PacketReadByte(std::span<const uint8_t> packet, int& position, uint8_t& out) {
    PacketReader reader(packet, position);
    out = reader.ReadByte();
    position = reader.Position();
    return !reader.IsBad();
}

bool PacketReadUInt16(std::span<const uint8_t> packet, int& position, uint16_t& out) {
    PacketReader reader(packet, position);
    out = reader.ReadUInt16();
    position = reader.Position();
    return !reader.IsBad();
}

bool PacketReadUInt32(std::span<const uint8_t> packet, int& position, uint32_t& out) {
    PacketReader reader(packet, position);
    out = reader.ReadUInt32();
    position = reader.Position();
    return !reader.IsBad();
}

bool PacketReadStringChecked(std::span<const uint8_t> packet, int& position, const char*& out) {
    PacketReader reader(packet, position);
    const std::string_view text = reader.ReadString();
    if (reader.IsBad()) {
        out = nullptr;
        return false;
    }
    // The view ends just before a NUL in the packet, so its pointer works as a C string while the
    // packet bytes last.
    out = text.data();
    position = reader.Position();
    return true;
}

const uint8_t* PacketReadPointer(std::span<const uint8_t> packet, int& position, size_t count) {
    PacketReader reader(packet, position);
    if (!reader.Fits(count)) {
        return nullptr;
    }
    const uint8_t* start = packet.data() + PacketPayloadStart(packet) + position;
    position += static_cast<int>(count);
    return start;
}

const char* PacketReadString(std::span<const uint8_t> packet, int& position) {
    const char* text = nullptr;
    // Never null: a failed read gives a static empty text instead of a pointer into the packet.
    return PacketReadStringChecked(packet, position, text) ? text : "";
}
