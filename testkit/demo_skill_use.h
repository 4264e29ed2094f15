#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

// A skill used from the skills window or a skill icon (0x12 of type 0x24, "<skill> 0") is answered
// with a system line naming it, or saying that it cannot be used so; nothing for any other packet.
std::vector<std::vector<uint8_t>> DemoSkillUseAnswers(const std::vector<uint8_t>& command);

} // namespace testkit
