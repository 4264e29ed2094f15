#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testkit {

// Screen pixel i shows buffer pixel (start + i) mod total, written out one pixel at a time, in rows
// pitch pixels apart; pixels outside the rows keep 0xEEEE.
std::vector<uint16_t> UnwrapReference(const std::vector<uint16_t>& ring, int32_t width, int32_t height,
                                      int32_t start, int32_t pitch);

// count pixels numbered from 1 on.
std::vector<uint16_t> Numbered(size_t count);

} // namespace testkit
