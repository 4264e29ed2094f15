#pragma once

#include <cstdint>
#include <string_view>

class PacketWriter;

// The character profile packet 0xB8 as the client sends it: the request for a character's profile,
// and the player's own edited text.
void BuildProfileRequestPacket(PacketWriter& packet, uint32_t serial);
// The text goes as big-endian UTF-16 units without a terminator, cut to what one packet holds.
void BuildProfileUpdatePacket(PacketWriter& packet, uint32_t serial, std::u16string_view text);
