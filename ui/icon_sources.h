#pragma once

#include <cstdint>

// What a desktop icon of a spell or of a weapon ability shows and does. The spellbooks and the
// ability book fill these at start-up; an empty hook does nothing (or answers the value named
// beside it).
struct IconSources {
    int32_t (*spellIconArt)(int32_t spell) = nullptr;    // empty: -1
    int32_t (*spellNameCliloc)(int32_t spell) = nullptr; // empty: 0
    bool (*spellIconFlag)(int32_t spell) = nullptr;      // empty: false
    void (*castSpell)(int32_t spell) = nullptr;
    // Weapon abilities: the current weapon's primary or secondary one, an ability's icon and name,
    // the chosen one, and choosing.
    int32_t (*currentWeaponAbility)(bool primary) = nullptr;       // empty: 0
    int32_t (*weaponAbilityIconArt)(int32_t ability) = nullptr;    // empty: -1
    int32_t (*weaponAbilityNameCliloc)(int32_t ability) = nullptr; // empty: 0
    int32_t (*selectedWeaponAbility)() = nullptr;                  // empty: 0
    void (*selectWeaponAbility)(int32_t ability) = nullptr;
};
IconSources& TheIconSources();
