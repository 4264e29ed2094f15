#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Client packets of the login flow and the character screens. Each fills the caller's buffer,
// sized for the packet; the caller queues it.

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

void BuildLoginPacket(uint8_t* packet, std::string_view account, std::string_view password, uint8_t loginKey);
void BuildSelectServerPacket(uint8_t* packet, uint16_t serverIndex);
void BuildGameLoginPacket(uint8_t* packet, std::string_view account, std::string_view password);
void BuildCreateCharacterPacket(uint8_t* packet, std::string_view name, const ClientBlock& block,
                                const CharacterCreation& choices);
void BuildPlayCharacterPacket(uint8_t* packet, std::string_view name, const ClientBlock& block,
                              uint32_t slot);
void BuildDeleteCharacterPacket(uint8_t* packet, std::string_view password, uint32_t slot);
void BuildDisconnectNoticePacket(uint8_t* packet);
void BuildSystemInfoPacket(uint8_t* packet);
// Written only while configuration files are stored on the server; false when nothing was written.
bool BuildLogoutRequestPacket(uint8_t* packet);
bool BuildConfigFilePacket(uint8_t* packet, uint8_t kind, std::span<const uint8_t> compressed);
