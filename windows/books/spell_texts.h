#pragma once

#include <cstdint>

// The words a spellbook prints for one spell. Reagents are separated by a line feed; schools without
// reagents or words of power have empty texts.
struct SpellTexts {
    const char* name;
    const char* reagents;
    const char* words;
};

// The texts of a spell id of the five schools, or null for any other id.
const SpellTexts* FindSpellTexts(int32_t spellId);
