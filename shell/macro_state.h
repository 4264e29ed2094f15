#pragma once

#include <array>
#include <cstdint>

// What the macros remember from one run to the next.
struct MacroState {
    // Values other windows remember and the macros replay; -1 until first set.
    int32_t lastSkillUsed = -1;
    // World passes left before the next arm or disarm may run.
    int32_t armDisarmCooldown = 0;
    // Per hand (1 left, 2 right), the serial of the weapon Arm/Disarm last put into the backpack.
    std::array<uint32_t, 3> disarmedWeapons{};
    // The serial of the mobile TargetNext picked last, 0 at start.
    uint32_t targetNextSerial = 0;
};
MacroState& TheMacroState();
