/*
 * Appends integers to a byte vector, low byte first.
 */
#include "testkit/byte_appends.h"

#include "core/little_endian.h"

namespace testkit {

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.resize(bytes.size() + 2);
    // The address is taken after the resize, which may have moved the bytes.
    WriteU16Le(bytes.data() + bytes.size() - 2, value);
}

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 4);
    WriteU32Le(bytes.data() + bytes.size() - 4, value);
}

void AppendI32(std::vector<uint8_t>& bytes, int32_t value) {
    AppendU32(bytes, static_cast<uint32_t>(value));
}

} // namespace testkit
