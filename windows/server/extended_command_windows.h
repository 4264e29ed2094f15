#pragma once

#include "net/packet_handler.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DynamicObject;
class Gump;
class Mobile;

// What the extended command 0xBF asks of the game windows. The readers below continue the packet
// where the sub-command number ended and say whether it was well formed.
PacketStatus HandleContextMenuPacket(PacketReader& packet);
PacketStatus HandleHelpCommand(PacketReader& packet);
PacketStatus HandleSpellbookContents(PacketReader& packet);
PacketStatus HandleDamagePacket(PacketReader& packet);
PacketStatus HandleSpellIconToggle(PacketReader& packet);

namespace WeaponAbility {
void ClearSelection();
} // namespace WeaponAbility

// The open status window of the mobile, when it has one, becomes a party bar with the member
// buttons, is redrawn and kept on the screen.
void TurnStatusWindowIntoPartyBar(const DynamicObject* mobile);
// The status window of the serial's object is deleted, when there is one.
void DeleteStatusWindowOf(uint32_t serial);
// An open party window shows its member rows and loot toggle when the player leads, and removes
// them otherwise.
void ShowPartyLeaderControls(bool playerLeads);
// A line for the open party chat window.
void AddPartyChatText(std::u16string_view line);
// A UTF-16 system line: an overhead text without owner.
void ShowUnicodeSystemLine(std::u16string_view text, uint16_t hue, uint16_t font, std::string_view language);

// The open status window of the mobile takes the three stat lock states (0-2) and shows them.
void SetStatusStatLocks(const Mobile* mobile, const std::array<uint8_t, 3>& locks);

// The older object information: a label over the object (or over its open paperdoll or container
// window) with a text, the crafter's name and up to ten attribute pairs.
struct ObjectInfoLabel {
    static constexpr size_t MaxAttributes = 10;
    uint32_t textId = 0;
    std::string crafterName;
    std::vector<std::pair<uint32_t, uint16_t>> attributes;
    // Whether the label adds its bracketed attribute line.
    bool bracketLine = true;
};
void ShowObjectInfoLabel(DynamicObject* object, const ObjectInfoLabel& label);

// The serial a profile window shows; 0 for any other window.
uint32_t ProfileWindowSerial(const Gump* window);
