#pragma once

#include <array>
#include <cstdint>

// The skills read from the skills file pair: use-button flag, name and alphabetical order.
struct SkillNameTable {
    static constexpr int MaxSkills = 54;
    static constexpr int NameSlot = 80;

    std::array<uint8_t, MaxSkills> hasUseButton{};
    std::array<std::array<char, NameSlot>, MaxSkills> names{};
    int32_t count = 0;
    std::array<int32_t, MaxSkills> alphabetical{};
    // Filled by the localisation from the localised string table.
    std::array<std::array<char16_t, NameSlot>, MaxSkills> localisedNames{};
};

SkillNameTable& SkillNames();

// Reads skill records 0 to 53; a second load starts afresh.
void LoadSkillNames();
