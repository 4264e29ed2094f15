/*
 * Sends small extended commands and builds the encoded command with its list of typed arguments.
 * The senders create a writer of exact size, fill it and hand it to SendPacket themselves, while
 * the encoded command goes into the caller's writer. There, each argument starts with a type byte
 * and the list ends with a closing byte.
 */
#include "net/builders/extended_builders.h"

#include "net/connection_registry.h"
#include "net/packet_fields.h"

namespace {

// Room for the closing byte stays free.
bool Fits(const PacketWriter& packet, size_t bytes) {
    return packet.Position() + bytes + 1 <= MaxPacketLength;
}

} // namespace

void SendExtendedCommand07(uint8_t value) {
    if (!IsConnected()) {
        return;
    }
    // The size is five bytes for the extended header plus the payload: 5 + 1 here, 5 + 4 for a
    // serial, and 5 alone for the commands without a payload.
    PacketWriter packet(6);
    PacketBeginExtended(packet, 0x07);
    PacketWriteByte(packet, value);
    SendPacket(packet);
}

void SendWrestlingDisarm() {
    PacketWriter packet(5);
    PacketBeginExtended(packet, 0x09);
    SendPacket(packet);
}

void SendWrestlingStun() {
    PacketWriter packet(5);
    PacketBeginExtended(packet, 0x0A);
    SendPacket(packet);
}

void SendExtendedCommand0C(uint32_t mobileSerial) {
    if (!IsConnected()) {
        return;
    }
    PacketWriter packet(9);
    PacketBeginExtended(packet, 0x0C);
    PacketWriteUInt32(packet, mobileSerial);
    SendPacket(packet);
}

void BuildEncodedCommandPacket(PacketWriter& packet, uint32_t serial, uint16_t command,
                               std::span<const EncodedArgument> arguments) {
    PacketBegin(packet, 0xD7);
    PacketWriteUInt32(packet, serial);
    PacketWriteUInt16(packet, command);
    for (const EncodedArgument& argument : arguments) {
        // An argument that does not fit is skipped and the loop goes on, so a shorter one behind
        // it may still be written.
        if (argument.type == EncodedArgument::Number && Fits(packet, 5)) {
            PacketWriteByte(packet, 0);
            PacketWriteUInt32(packet, argument.value);
        } else if (argument.type == EncodedArgument::Text && Fits(packet, 3 + 2 * argument.text.size())) {
            // A text takes the type byte, two length bytes and two bytes for each unit: five units
            // need 3 + 10 = 13 bytes.
            PacketWriteByte(packet, 2);
            PacketWriteUInt16(packet, static_cast<uint16_t>(argument.text.size()));
            for (const char16_t unit : argument.text) {
                PacketWriteUInt16(packet, static_cast<uint16_t>(unit));
            }
        } else if (argument.type == EncodedArgument::MapPoint && Fits(packet, 6)) {
            PacketWriteByte(packet, 3);
            PacketWriteUInt16(packet, argument.x);
            PacketWriteUInt16(packet, argument.y);
            PacketWriteByte(packet, argument.z);
        }
    }
    // There is room for this byte because Fits counted it for each argument written.
    PacketWriteByte(packet, 7);
}
