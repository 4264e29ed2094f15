#pragma once

#include "settings/speech_settings.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// "chardata.mul": the speech and emote hues of the six character slots. Version 0 is exactly 20 bytes
// (five speech hues, five emote hues); version 1 is " ver 1\n" and then six of each. Little-endian.
constexpr uint16_t DefaultSpeechHue = 690;
constexpr uint16_t DefaultEmoteHue = 549;
// A newly created character speaks in its own hue; its emotes keep the default.
constexpr uint16_t NewCharacterSpeechHue = 90;

CharacterHueTable DefaultCharacterHues();
bool IsHueTableSlot(int32_t slot);
// The current speech and emote hues become the slot's; a slot outside the table speaks in the
// defaults.
void SelectCharacterHues(int32_t slot);
// A character just created in the slot gets the new character's hues, and they become current.
void GiveNewCharacterHues(int32_t slot);
// The hues a file holds over the defaults; nothing when the file is damaged or of another version.
std::optional<CharacterHueTable> ParseCharacterHues(std::span<const uint8_t> bytes);
std::string SerializeCharacterHues(const CharacterHueTable& hues);

// The file of the current character, else "chardata.mul" by itself; defaults when none reads.
void LoadCharacterHues();
void SaveCharacterHues();
