#pragma once

#include <cstdint>

// What a spell's desktop icon shows and does. The spellbooks fill these at start-up; an empty hook
// does nothing (or answers the value named beside it).
struct SpellIconHooks {
    int32_t (*spellIconArt)(int32_t spell) = nullptr;    // empty: -1
    int32_t (*spellNameCliloc)(int32_t spell) = nullptr; // empty: 0
    bool (*spellIconFlag)(int32_t spell) = nullptr;      // empty: false
    void (*castSpell)(int32_t spell) = nullptr;
};
SpellIconHooks& TheSpellIconHooks();
