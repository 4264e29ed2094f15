#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class PacketWriter;

// Senders of the extended command 0xBF that build and queue their packet themselves.
void SendExtendedCommand07(uint8_t value);
void SendWrestlingDisarm();
void SendWrestlingStun();
void SendExtendedCommand0C(uint32_t mobileSerial);

// One typed argument of the encoded command 0xD7.
struct EncodedArgument {
    enum Type : int { Number = 0, Text = 2, MapPoint = 3 };
    int type = Number;
    uint32_t value = 0;
    std::u16string_view text;
    uint16_t x = 0, y = 0;
    uint8_t z = 0;
};

// Needs a writer of MaxPacketLength bytes; arguments that would not fit a packet are left out.
void BuildEncodedCommandPacket(PacketWriter& packet, uint32_t serial, uint16_t command,
                               std::span<const EncodedArgument> arguments);
