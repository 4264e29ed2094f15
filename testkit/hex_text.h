#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit {

// The bytes as lower-case hex digits, two per byte, without separators.
std::string Hex(const uint8_t* bytes, size_t count);

} // namespace testkit
