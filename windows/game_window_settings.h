#pragma once

#include <cstdint>

// Game-window services the option setters, the game tick and war mode call.
void RequestSpellbook(int bookKind);
void UpdatePropertyRequests();
void SetTooltipFont(int32_t font);
void SetObjectHelpTextColour(int32_t colour);
void SetObjectHelpFont(int32_t font);
// The 54 skill values that skill reports compare against, back to zero.
void ClearPreviousSkillValues();
// Redraws the player's status windows and gives the player's paperdolls their war or peace button.
void RefreshPlayerWarDisplays(bool war);

namespace ItemProps {
// mode: 0 at icon, 1 always up, 2 follow mouse, 3 single click.
void SetMode(int mode, bool store);
} // namespace ItemProps

namespace WeaponAbility {
void UpdateFromEquipment();
} // namespace WeaponAbility
