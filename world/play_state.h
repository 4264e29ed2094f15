#pragma once

#include "core/live_objects.h"
#include "world/dynamic_object.h"

#include <array>
#include <cstdint>

class Gump;

inline constexpr int32_t SkillCount = 54;
// More rows than the skills in use, so that a server with a few more names still fits.
inline constexpr int32_t SkillNameRows = 64;
inline constexpr size_t SkillNameLength = 80;

// The record of the last status packet, which the status windows copy.
struct StatusRecord {
    std::array<char, 30> name{};
    int32_t hits = 0;
    int32_t maxHits = 0;
    uint8_t extraByte = 0;
    int32_t strength = 0;
    int32_t dexterity = 0;
    int32_t intelligence = 0;
    int32_t stamina = 0;
    int32_t maxStamina = 0;
    int32_t mana = 0;
    int32_t maxMana = 0;
    uint32_t gold = 0;
    // The two values after the gold, the second one first.
    std::array<uint16_t, 2> afterGold{};
    uint16_t versionTwoValue = 225;
    std::array<uint8_t, 2> versionThreeBytes{0, 5};
    std::array<uint16_t, 7> versionFourValues{};
    uint32_t versionFourWord = 0;
};

struct SkillNameRow {
    uint8_t flag = 0;
    std::array<char, SkillNameLength> name{};
};

// What the world and mobile packets keep between packets, beside the world model.
struct PlayState {
    // While a container's contents arrive together, its window redraws once at the end.
    bool ContainerContentsBatch = false;
    // Whether the property request queue asks in 0xD6 batches (after 0xDC) or per object with the
    // extended command 0x10 (after that sub-command came from the server).
    bool PropertyBatchRequests = false;
    Weak<Gump> BankBoxWindow;
    bool DeathFadeActive = false;
    uint32_t AttackTargetSerial = 0;
    // Whom the player fights, as the server accepted it.
    Weak<DynamicObject> Combatant;
    StatusRecord Status;
    // Whose status the record holds.
    uint32_t StatusSerial = 0;
    // The player's statistics as last reported; -1 before the first report.
    int32_t strength = -1;
    int32_t dexterity = -1;
    int32_t intelligence = -1;
    uint32_t versionFourWord = 0;
    std::array<int32_t, SkillCount> skillValues{};
    std::array<int32_t, SkillCount> skillBases{};
    std::array<uint8_t, SkillCount> skillLocks{};
    std::array<int32_t, SkillCount> skillCaps{};
    std::array<SkillNameRow, SkillNameRows> SkillNames{};
};

PlayState& ThePlayState();
void ResetPlayState();
