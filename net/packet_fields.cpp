#include "net/packet_fields.h"

#include "core/little_endian.h"
#include "net/packet_length_table.h"
#include "net/wire_order.h"

#include <cstring>

uint16_t FixedPacketWriteCursor = 0;

namespace {

// Reserves count bytes at the packet's end and returns where they go; null when they would not
// fit in a packet at all.
uint8_t* ReserveAtEnd(uint8_t* packet, size_t count) {
    const size_t end = PacketWritePosition(packet);
    if (end + count > MaxPacketLength) {
        return nullptr;
    }
    const auto newEnd = static_cast<uint16_t>(end + count);
    if (IsVariableLengthId(packet[0])) {
        WriteHostLengthField(packet, newEnd);
    } else {
        FixedPacketWriteCursor = newEnd;
    }
    return packet + end;
}

} // namespace

void PacketBegin(uint8_t* packet, uint8_t id) {
    packet[0] = id;
    if (IsVariableLengthId(id)) {
        WriteHostLengthField(packet, 3);
    } else {
        FixedPacketWriteCursor = 1;
    }
}

void PacketBeginExtended(uint8_t* packet, uint16_t subcommand) {
    PacketBegin(packet, 0xBF);
    PacketWriteUInt16(packet, subcommand);
}

size_t PacketWritePosition(const uint8_t* packet) {
    return IsVariableLengthId(packet[0]) ? ReadHostLengthField(packet) : FixedPacketWriteCursor;
}

void PacketWriteByte(uint8_t* packet, uint8_t value) {
    if (uint8_t* at = ReserveAtEnd(packet, 1)) {
        *at = value;
    }
}

void PacketWriteUInt16(uint8_t* packet, uint16_t value) {
    if (uint8_t* at = ReserveAtEnd(packet, 2)) {
        WriteWireUInt16(at, value);
    }
}

void PacketWriteUInt32(uint8_t* packet, uint32_t value) {
    if (uint8_t* at = ReserveAtEnd(packet, 4)) {
        WriteWireUInt32(at, value);
    }
}

void PacketWriteBytes(uint8_t* packet, const void* source, size_t count) {
    if (uint8_t* at = ReserveAtEnd(packet, count)) {
        if (count > 0) {
            std::memcpy(at, source, count);
        }
    }
}

void PacketWriteUnicode(uint8_t* packet, const char16_t* text, size_t count) {
    if (uint8_t* at = ReserveAtEnd(packet, count * 2)) {
        for (size_t i = 0; i < count; ++i) {
            WriteU16Le(at + 2 * i, static_cast<uint16_t>(text[i]));
        }
    }
}

void PacketWriteFixedText(uint8_t* packet, std::string_view text, size_t width) {
    if (uint8_t* at = ReserveAtEnd(packet, width)) {
        const size_t copied = text.size() < width ? text.size() : width;
        std::memcpy(at, text.data(), copied);
        std::memset(at + copied, 0, width - copied);
    }
}

size_t PacketGetLength(const uint8_t* packet) {
    const uint8_t id = packet[0];
    if (id > HighestKnownPacketId) {
        return 1;
    }
    return IsVariableLengthId(id) ? ReadHostLengthField(packet) : TableLengthOf(id);
}

size_t PacketPayloadStart(const uint8_t* packet) {
    const uint8_t id = packet[0];
    if (id > HighestKnownPacketId) {
        return 0;
    }
    return IsVariableLengthId(id) ? 3 : 1;
}

PacketReader::PacketReader(const uint8_t* packet, int position)
    : packet_(packet), length_(PacketGetLength(packet)), payloadStart_(PacketPayloadStart(packet)),
      position_(position) {}

bool PacketReader::Fits(size_t width) const {
    if (position_ < 0) {
        return false;
    }
    const size_t start = payloadStart_ + static_cast<size_t>(position_);
    return start <= length_ && width <= length_ - start;
}

size_t PacketReader::Remaining() const {
    if (position_ < 0) {
        return 0;
    }
    const size_t start = payloadStart_ + static_cast<size_t>(position_);
    return start < length_ ? length_ - start : 0;
}

uint8_t PacketReader::ReadByte() {
    if (!Fits(1)) {
        bad_ = true;
        return 0;
    }
    return packet_[payloadStart_ + position_++];
}

uint16_t PacketReader::ReadUInt16() {
    if (!Fits(2)) {
        bad_ = true;
        return 0;
    }
    const uint16_t value = ReadWireUInt16(packet_ + payloadStart_ + position_);
    position_ += 2;
    return value;
}

uint32_t PacketReader::ReadUInt32() {
    if (!Fits(4)) {
        bad_ = true;
        return 0;
    }
    const uint32_t value = ReadWireUInt32(packet_ + payloadStart_ + position_);
    position_ += 4;
    return value;
}

std::span<const uint8_t> PacketReader::ReadBytes(size_t count) {
    if (!Fits(count)) {
        bad_ = true;
        return {};
    }
    const uint8_t* start = packet_ + payloadStart_ + position_;
    position_ += static_cast<int>(count);
    return {start, count};
}

std::string_view PacketReader::ReadString() {
    const size_t left = Remaining();
    if (left == 0) {
        bad_ = true;
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(packet_ + payloadStart_ + position_);
    const void* nul = std::memchr(start, 0, left);
    if (nul == nullptr) {
        bad_ = true;
        return {};
    }
    const auto size = static_cast<size_t>(static_cast<const char*>(nul) - start);
    position_ += static_cast<int>(size + 1);
    return {start, size};
}

std::string_view PacketReader::ReadFixedText(size_t width) {
    const std::span<const uint8_t> field = ReadBytes(width);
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

bool PacketReadByte(const uint8_t* packet, int& position, uint8_t& out) {
    PacketReader reader(packet, position);
    out = reader.ReadByte();
    position = reader.Position();
    return !reader.IsBad();
}

bool PacketReadUInt16(const uint8_t* packet, int& position, uint16_t& out) {
    PacketReader reader(packet, position);
    out = reader.ReadUInt16();
    position = reader.Position();
    return !reader.IsBad();
}

bool PacketReadUInt32(const uint8_t* packet, int& position, uint32_t& out) {
    PacketReader reader(packet, position);
    out = reader.ReadUInt32();
    position = reader.Position();
    return !reader.IsBad();
}

bool PacketReadStringChecked(const uint8_t* packet, int& position, const char*& out) {
    PacketReader reader(packet, position);
    const std::string_view text = reader.ReadString();
    if (reader.IsBad()) {
        out = nullptr;
        return false;
    }
    out = text.data();
    position = reader.Position();
    return true;
}

const uint8_t* PacketReadPointer(const uint8_t* packet, int& position, size_t count) {
    PacketReader reader(packet, position);
    if (!reader.Fits(count)) {
        return nullptr;
    }
    const uint8_t* start = packet + PacketPayloadStart(packet) + position;
    position += static_cast<int>(count);
    return start;
}

const char* PacketReadString(const uint8_t* packet, int& position) {
    const char* text = nullptr;
    return PacketReadStringChecked(packet, position, text) ? text : "";
}
