#pragma once

#include <cstdint>

// Game-window services the preferences, the option setters (through their hooks), the game tick and
// war mode call.
void RequestSpellbook(int bookKind);
void UpdatePropertyRequests();
void SetTooltipFont(int32_t font);
void SetObjectHelpTextColour(int32_t colour);
void SetObjectHelpFont(int32_t font);
// The 54 skill values that skill reports compare against, back to zero.
void ClearPreviousSkillValues();
// Redraws the player's status windows and gives the player's paperdolls their war or peace button.
void RefreshPlayerWarDisplays(bool war);

namespace WeaponAbility {
void UpdateFromEquipment();
} // namespace WeaponAbility
