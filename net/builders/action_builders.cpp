/*
 * Writes the client packets for movement, object handling, combat and a few status reports. Each
 * builder starts the packet with its id and appends the fields, so the order of the write calls is
 * the wire layout and must not be rearranged. Builders whose first field is an object serial
 * mostly go through BuildSerialPacket and then add what is left. Nothing is sent or kept here; the
 * caller owns the writer.
 */
#include "net/builders/action_builders.h"

#include "net/packet_fields.h"

namespace {

// Leaves the writer just behind the serial, so a caller can append further fields, as the lift,
// drop, equip and rename builders do.
void BuildSerialPacket(PacketWriter& packet, uint8_t id, uint32_t serial) {
    PacketBegin(packet, id);
    PacketWriteUInt32(packet, serial);
}

} // namespace

void BuildMoveRequestPacket(PacketWriter& packet, uint8_t direction, uint8_t sequence, uint32_t walkKey) {
    PacketBegin(packet, 0x02);
    PacketWriteByte(packet, direction);
    PacketWriteByte(packet, sequence);
    PacketWriteUInt32(packet, walkKey);
}

void BuildResyncRequestPacket(PacketWriter& packet) {
    PacketBegin(packet, 0x22);
    PacketWriteByte(packet, 0);
    PacketWriteByte(packet, 0);
}

void BuildUseObjectPacket(PacketWriter& packet, uint32_t serial) {
    BuildSerialPacket(packet, 0x06, serial);
}

void BuildLookAtPacket(PacketWriter& packet, uint32_t serial) {
    BuildSerialPacket(packet, 0x09, serial);
}

void BuildAttackRequestPacket(PacketWriter& packet, uint32_t serial) {
    BuildSerialPacket(packet, 0x05, serial);
}

void BuildLiftItemPacket(PacketWriter& packet, uint32_t serial, uint16_t amount) {
    BuildSerialPacket(packet, 0x07, serial);
    PacketWriteUInt16(packet, amount);
}

void BuildDropItemPacket(PacketWriter& packet, uint32_t serial, uint16_t x, uint16_t y, uint8_t z,
                         uint32_t containerSerial) {
    // The moved item comes first and the container last, with the position between them; swapping
    // the two serials would still compile.
    BuildSerialPacket(packet, 0x08, serial);
    PacketWriteUInt16(packet, x);
    PacketWriteUInt16(packet, y);
    PacketWriteByte(packet, z);
    PacketWriteUInt32(packet, containerSerial);
}

void BuildEquipRequestPacket(PacketWriter& packet, uint32_t itemSerial, uint8_t layer,
                             uint32_t mobileSerial) {
    BuildSerialPacket(packet, 0x13, itemSerial);
    PacketWriteByte(packet, layer);
    PacketWriteUInt32(packet, mobileSerial);
}

void BuildResurrectionChoicePacket(PacketWriter& packet, uint8_t choice) {
    PacketBegin(packet, 0x2C);
    PacketWriteByte(packet, choice);
}

void BuildStatusRequestPacket(PacketWriter& packet, uint8_t requestType, uint32_t serial) {
    PacketBegin(packet, 0x34);
    // The same constant precedes the type and serial in each status request, whatever the
    // arguments are.
    PacketWriteUInt32(packet, 0xEDEDEDEDu);
    PacketWriteByte(packet, requestType);
    PacketWriteUInt32(packet, serial);
}

void BuildWarModePacket(PacketWriter& packet, uint8_t war, const std::array<uint8_t, 3>& echoed) {
    PacketBegin(packet, 0x72);
    PacketWriteByte(packet, war);
    // The array type fixes the echo at three bytes, so the payload after the id is four bytes
    // long.
    PacketWriteBytes(packet, echoed.data(), echoed.size());
}

void BuildPingPacket(PacketWriter& packet, uint8_t value) {
    PacketBegin(packet, 0x73);
    PacketWriteByte(packet, value);
}

void BuildRenamePacket(PacketWriter& packet, uint32_t serial, std::string_view name) {
    BuildSerialPacket(packet, 0x75, serial);
    // The name field is 30 bytes wide whatever the length of the name.
    PacketWriteFixedText(packet, name, 30);
}

void BuildNameRequestPacket(PacketWriter& packet, uint32_t serial) {
    BuildSerialPacket(packet, 0x98, serial);
}

void BuildUpdateRangePacket(PacketWriter& packet, uint8_t range) {
    PacketBegin(packet, 0xC8);
    PacketWriteByte(packet, range);
}

void BuildMapBlockReportPacket(PacketWriter& packet, uint32_t blockNumber,
                               std::span<const uint8_t, MapBlockSize> block) {
    PacketBegin(packet, 0xC5);
    PacketWriteUInt32(packet, blockNumber);
    // This zero field sits between the block number and the data and is written for each block.
    PacketWriteUInt16(packet, 0);
    PacketWriteBytes(packet, block.data(), block.size());
}

void BuildSkillLockPacket(PacketWriter& packet, uint16_t skill, uint8_t lockState) {
    PacketBegin(packet, 0x3A);
    PacketWriteUInt16(packet, skill);
    PacketWriteByte(packet, lockState);
}
