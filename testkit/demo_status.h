#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace testkit {

// The guard's status as the demo server tells it, on arrival and whenever a health bar asks.
std::vector<uint8_t> DemoGuardStatus(uint32_t guardSerial);
// The answer to a status request (0x34 type 4) for the guard; none for anything else.
std::optional<std::vector<uint8_t>> DemoStatusAnswer(const std::vector<uint8_t>& request,
                                                     uint32_t guardSerial);

} // namespace testkit
