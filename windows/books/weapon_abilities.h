#pragma once

#include <cstdint>

// The state behind the weapon abilities: the graphic of the weapon in hand (0 for none) and the
// selected ability (0 for none). The operations are declared with the windows that call them.
namespace WeaponAbility {
int32_t PrimaryOf(uint16_t graphic);
int32_t SecondaryOf(uint16_t graphic);
uint16_t CurrentWeaponGraphic();
int32_t SelectedAbility();
// Both back to 0 (a fresh start for tests).
void Reset();
} // namespace WeaponAbility

// Lets the desktop's ability icons read the abilities.
void InstallWeaponAbilityHooks();
