#include "net/game_requests.h"

#include "net/builders/action_builders.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"

#include <memory>

void SendWarModeRequest(int state, const std::array<uint8_t, 3>& fightingStyle) {
    uint8_t packet[5];
    BuildWarModePacket(packet, static_cast<uint8_t>(state), fightingStyle);
    SendPacket(packet);
}

void SendResurrectionChoice(int choice) {
    uint8_t packet[2];
    BuildResurrectionChoicePacket(packet, static_cast<uint8_t>(choice));
    SendPacket(packet);
}

void SendCommandTextPacket(int type, const char* text) {
    const auto packet = std::make_unique<uint8_t[]>(MaxPacketLength);
    BuildCommandTextPacket(packet.get(), static_cast<uint8_t>(type), text != nullptr ? text : "");
    SendPacket(packet.get());
}
