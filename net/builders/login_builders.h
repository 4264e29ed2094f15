#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class PacketWriter;

// Client packets of the login flow and the character screens. Each writes its packet into the
// caller's writer; the caller queues it.

// The 30-byte client block of 0x00 and 0x5D, filled by the login flow.
using ClientBlock = std::array<uint8_t, 30>;
ClientBlock MakeClientBlock(uint16_t facetMask, bool configUploadPending, uint32_t loginCounter,
                            uint8_t professionDesc);

struct CharacterSkillChoice {
    uint8_t number = 0;
    uint8_t value = 0;
};

// The choices of the character-creation screen, colours already plus 1.
struct CharacterCreation {
    bool skirtBody = false; // the body without facial hair that wears a skirt
    uint8_t strength = 0, dexterity = 0, intelligence = 0;
    std::array<CharacterSkillChoice, 3> skills{};
    uint16_t skinColour = 0;
    uint16_t hairStyle = 0, hairColour = 0;
    uint16_t facialHairStyle = 0, facialHairColour = 0;
    uint8_t serverIndex = 0;
    uint8_t startingLocation = 0xFF; // 0xFF when there is no list
    uint32_t slot = 0;
    uint16_t shirtColour = 0;
    uint16_t pantsColour = 0; // the skirt colour for the skirt body
};

void BuildLoginPacket(PacketWriter& packet, std::string_view account, std::string_view password,
                      uint8_t loginKey);
void BuildSelectServerPacket(PacketWriter& packet, uint16_t serverIndex);
void BuildGameLoginPacket(PacketWriter& packet, std::string_view account, std::string_view password);
void BuildCreateCharacterPacket(PacketWriter& packet, std::string_view name, const ClientBlock& block,
                                const CharacterCreation& choices);
void BuildPlayCharacterPacket(PacketWriter& packet, std::string_view name, const ClientBlock& block,
                              uint32_t slot);
void BuildDeleteCharacterPacket(PacketWriter& packet, std::string_view password, uint32_t slot);
void BuildDisconnectNoticePacket(PacketWriter& packet);
void BuildSystemInfoPacket(PacketWriter& packet);
// Written only while configuration files are stored on the server; false when nothing was written.
bool BuildLogoutRequestPacket(PacketWriter& packet);
bool BuildConfigFilePacket(PacketWriter& packet, uint8_t kind, std::span<const uint8_t> compressed);
