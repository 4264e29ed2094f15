#pragma once

#include <array>
#include <cstdint>

// Skill changes not yet reported, per skill, in tenths of a percent.
std::array<int32_t, 54>& SkillChangeAccumulator();
