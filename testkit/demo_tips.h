#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

// The demo world's tips of the day, numbered from 1.
inline constexpr uint32_t DemoTipCount = 3;

// A tip request (0xA7: the number of the last tip shown, then 1 for the next tip or 0 for the one
// before) is answered with that tip (0xA6, kind 0), going round the demo's tips; nothing for any
// other packet or a short one.
std::optional<std::vector<uint8_t>> DemoTipAnswer(const std::vector<uint8_t>& request);

} // namespace testkit
