#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testkit {

// Big-endian fields of a packet the demo server received; bytes past its end read as 0, so that a
// short packet from a hostile client is never read beyond.
uint32_t ReadU32(const std::vector<uint8_t>& packet, size_t at);
uint16_t ReadU16(const std::vector<uint8_t>& packet, size_t at);

} // namespace testkit
