/*
 * Declares the handlers that take mobile, movement and status packets from the server. They share
 * one signature because the routing table in packet_routing.cpp stores them as PacketHandler
 * values and finds them by packet id, so a handler whose signature changes no longer fits its row
 * there.
 */
#pragma once

#include "net/packet_handler.h"

// Server packet handlers: Mobiles, movement and status.
// Each reads its packet through its PacketReader and reports what it found.
PacketStatus HandleStatusPacket(PacketReader& packet);
PacketStatus HandleFollowPacket(PacketReader& packet);
PacketStatus HandlePlayerUpdatePacket(PacketReader& packet);
// Routed from 0x21, next to the acknowledgement at 0x22.
PacketStatus HandleWalkDenyPacket(PacketReader& packet);
PacketStatus HandleWalkAckPacket(PacketReader& packet);
PacketStatus HandleDeathPacket(PacketReader& packet);
PacketStatus HandleMobileAttributesPacket(PacketReader& packet);
PacketStatus HandleFightPacket(PacketReader& packet);
PacketStatus HandleAttackOkPacket(PacketReader& packet);
PacketStatus HandleAttackEndedPacket(PacketReader& packet);
PacketStatus HandlePathfindPacket(PacketReader& packet);
PacketStatus HandleGroupPacket(PacketReader& packet);
PacketStatus HandleSkillsPacket(PacketReader& packet);
PacketStatus HandleAnimationPacket(PacketReader& packet);
PacketStatus HandleWarModePacket(PacketReader& packet);
PacketStatus HandleMobileMovingPacket(PacketReader& packet);
PacketStatus HandleMobileIncomingPacket(PacketReader& packet);
PacketStatus HandleServerMovePacket(PacketReader& packet);
PacketStatus HandleNameReplyPacket(PacketReader& packet);
PacketStatus HandleHitsPacket(PacketReader& packet);
PacketStatus HandleManaPacket(PacketReader& packet);
PacketStatus HandleStaminaPacket(PacketReader& packet);
PacketStatus HandleAttackTargetPacket(PacketReader& packet);
PacketStatus HandleDeathAnimationPacket(PacketReader& packet);
// Has an id of its own, 0xD2, while HandleMobileMovingPacket takes 0x77; the same split holds for
// the incoming pair, 0xD3 and 0x78.
PacketStatus HandleMobileMovingExPacket(PacketReader& packet);
PacketStatus HandleMobileIncomingExPacket(PacketReader& packet);
