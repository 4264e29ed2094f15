#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Client packets of movement, objects and combat. Each fills the caller's buffer, sized for the
// packet; the caller queues it.
void BuildMoveRequestPacket(uint8_t* packet, uint8_t direction, uint8_t sequence, uint32_t walkKey);
void BuildResyncRequestPacket(uint8_t* packet);
void BuildUseObjectPacket(uint8_t* packet, uint32_t serial);
void BuildLookAtPacket(uint8_t* packet, uint32_t serial);
void BuildAttackRequestPacket(uint8_t* packet, uint32_t serial);
void BuildLiftItemPacket(uint8_t* packet, uint32_t serial, uint16_t amount);
void BuildDropItemPacket(uint8_t* packet, uint32_t serial, uint16_t x, uint16_t y, uint8_t z,
                         uint32_t containerSerial);
void BuildEquipRequestPacket(uint8_t* packet, uint32_t itemSerial, uint8_t layer, uint32_t mobileSerial);
void BuildResurrectionChoicePacket(uint8_t* packet, uint8_t choice);
void BuildStatusRequestPacket(uint8_t* packet, uint8_t requestType, uint32_t serial);
// The three further bytes echo those of the server's last war-mode packet.
void BuildWarModePacket(uint8_t* packet, uint8_t war, const std::array<uint8_t, 3>& echoed);
void BuildPingPacket(uint8_t* packet, uint8_t value);
void BuildRenamePacket(uint8_t* packet, uint32_t serial, std::string_view name);
void BuildNameRequestPacket(uint8_t* packet, uint32_t serial);
void BuildUpdateRangePacket(uint8_t* packet, uint8_t range);
inline constexpr size_t MapBlockSize = 196;
void BuildMapBlockReportPacket(uint8_t* packet, uint32_t blockNumber,
                               std::span<const uint8_t, MapBlockSize> block);
void BuildSkillLockPacket(uint8_t* packet, uint16_t skill, uint8_t lockState);
