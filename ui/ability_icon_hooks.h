#pragma once

#include <cstdint>

// What a weapon ability's desktop icon shows and does. The ability book fills these at start-up; an
// empty hook does nothing (or answers the value named beside it).
struct AbilityIconHooks {
    // Weapon abilities: the current weapon's primary or secondary one, an ability's icon and name,
    // the chosen one, and choosing.
    int32_t (*currentWeaponAbility)(bool primary) = nullptr;       // empty: 0
    int32_t (*weaponAbilityIconArt)(int32_t ability) = nullptr;    // empty: -1
    int32_t (*weaponAbilityNameCliloc)(int32_t ability) = nullptr; // empty: 0
    int32_t (*selectedWeaponAbility)() = nullptr;                  // empty: 0
    void (*selectWeaponAbility)(int32_t ability) = nullptr;
};
AbilityIconHooks& TheAbilityIconHooks();
