#pragma once

#include <array>
#include <cstdint>

// Client requests the shell sends on the main game connection.
// 0x72: war (1) or peace (0) with the three fighting-style bytes.
void SendWarModeRequest(int state, const std::array<uint8_t, 3>& fightingStyle);
// 0x2C: the resurrection-menu choice.
void SendResurrectionChoice(int choice);
// 0x12: a text command of the given type.
void SendCommandTextPacket(int type, const char* text);
void SendKeepAliveIfDue();
// The server list and the character list of the login flow, emptied.
void ClearLoginLists();
