#pragma once

#include <cstdint>
#include <string_view>

namespace testkit {

inline constexpr int32_t DemoSkillCount = 54;

// The demo installation's skills by number: its name (empty outside the table), and whether the
// skills window gives it a use button.
std::string_view DemoSkillName(int32_t skill);
bool IsDemoSkillUsable(int32_t skill);

} // namespace testkit
