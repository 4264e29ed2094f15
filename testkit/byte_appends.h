#pragma once

#include <cstdint>
#include <vector>

namespace testkit {

// Little-endian appends for building fixture files field by field.
void AppendU16(std::vector<uint8_t>& bytes, uint16_t value);
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value);
void AppendI32(std::vector<uint8_t>& bytes, int32_t value);

} // namespace testkit
