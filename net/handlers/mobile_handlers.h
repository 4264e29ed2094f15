/*
 * Declares the packet entry points for mobiles, their movement and their status as free functions
 * of one shape. That shape is the PacketHandler type of net/handlers/packet_routing.h, so the
 * address of each can serve as a routing entry. The signature carries neither a length nor a
 * result: a handler has to find the packet's extent by other means, and its caller learns nothing
 * about the outcome from the call itself.
 */
#pragma once

#include <cstdint>

// Server packet handlers: Mobiles, movement and status.
// Each reads its packet through PacketReader; the packet is valid only during the call.
void HandleStatusPacket(const uint8_t* packet);
void HandleFollowPacket(const uint8_t* packet);
void HandlePlayerUpdatePacket(const uint8_t* packet);
void HandleWalkDenyPacket(const uint8_t* packet);
void HandleWalkAckPacket(const uint8_t* packet);
void HandleDeathPacket(const uint8_t* packet);
void HandleMobileAttributesPacket(const uint8_t* packet);
void HandleFightPacket(const uint8_t* packet);
void HandleAttackOkPacket(const uint8_t* packet);
void HandleAttackEndedPacket(const uint8_t* packet);
void HandlePathfindPacket(const uint8_t* packet);
void HandleGroupPacket(const uint8_t* packet);
void HandleSkillsPacket(const uint8_t* packet);
void HandleAnimationPacket(const uint8_t* packet);
void HandleWarModePacket(const uint8_t* packet);
void HandleMobileMovingPacket(const uint8_t* packet);
void HandleMobileIncomingPacket(const uint8_t* packet);
void HandleServerMovePacket(const uint8_t* packet);
void HandleNameReplyPacket(const uint8_t* packet);
void HandleHitsPacket(const uint8_t* packet);
void HandleManaPacket(const uint8_t* packet);
void HandleStaminaPacket(const uint8_t* packet);
void HandleAttackTargetPacket(const uint8_t* packet);
void HandleDeathAnimationPacket(const uint8_t* packet);
void HandleMobileMovingExPacket(const uint8_t* packet);
void HandleMobileIncomingExPacket(const uint8_t* packet);
