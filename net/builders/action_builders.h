/*
 * Declares builders that turn typed arguments into the bytes of one client packet each. They
 * return nothing, so a caller creates a writer, calls one builder and then passes the writer on
 * for sending.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class PacketWriter;

// Client packets of movement, objects and combat. Each writes its packet into the caller's writer;
// the caller sends it.
void BuildMoveRequestPacket(PacketWriter& packet, uint8_t direction, uint8_t sequence, uint32_t walkKey);
void BuildResyncRequestPacket(PacketWriter& packet);
void BuildUseObjectPacket(PacketWriter& packet, uint32_t serial);
void BuildLookAtPacket(PacketWriter& packet, uint32_t serial);
void BuildAttackRequestPacket(PacketWriter& packet, uint32_t serial);
void BuildLiftItemPacket(PacketWriter& packet, uint32_t serial, uint16_t amount);
void BuildDropItemPacket(PacketWriter& packet, uint32_t serial, uint16_t x, uint16_t y, uint8_t z,
                         uint32_t containerSerial);
// The item's serial comes before the layer and the wearer's serial after it, in the same order as
// on the wire.
void BuildEquipRequestPacket(PacketWriter& packet, uint32_t itemSerial, uint8_t layer, uint32_t mobileSerial);
void BuildResurrectionChoicePacket(PacketWriter& packet, uint8_t choice);
void BuildStatusRequestPacket(PacketWriter& packet, uint8_t requestType, uint32_t serial);
// The three further bytes echo those of the server's last war-mode packet.
void BuildWarModePacket(PacketWriter& packet, uint8_t war, const std::array<uint8_t, 3>& echoed);
void BuildPingPacket(PacketWriter& packet, uint8_t value);
void BuildRenamePacket(PacketWriter& packet, uint32_t serial, std::string_view name);
void BuildNameRequestPacket(PacketWriter& packet, uint32_t serial);
void BuildUpdateRangePacket(PacketWriter& packet, uint8_t range);
// This is the static extent of the block's span, so the length belongs to the parameter type and
// the builder needs no length argument. It must stay declared before the function that uses it.
inline constexpr size_t MapBlockSize = 196;
void BuildMapBlockReportPacket(PacketWriter& packet, uint32_t blockNumber,
                               std::span<const uint8_t, MapBlockSize> block);
void BuildSkillLockPacket(PacketWriter& packet, uint16_t skill, uint8_t lockState);
