/*
 * Each request is built in a local PacketWriter by its matching builder and handed to SendPacket,
 * so no state is kept between calls.
 */
#include "net/game_requests.h"

#include "net/builders/action_builders.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"

void SendWarModeRequest(int state, const std::array<uint8_t, 3>& fightingStyle) {
    PacketWriter packet(5);
    BuildWarModePacket(packet, static_cast<uint8_t>(state), fightingStyle);
    SendPacket(packet);
}

void SendResurrectionChoice(int choice) {
    PacketWriter packet(2);
    BuildResurrectionChoicePacket(packet, static_cast<uint8_t>(choice));
    SendPacket(packet);
}

void SendCommandTextPacket(int type, const char* text) {
    PacketWriter packet;
    // A null text goes out as an empty one; type keeps only its low byte.
    BuildCommandTextPacket(packet, static_cast<uint8_t>(type), text != nullptr ? text : "");
    SendPacket(packet);
}
