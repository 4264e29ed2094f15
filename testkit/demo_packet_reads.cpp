/*
 * Both reads share one bounds-checked loop.
 */
#include "testkit/demo_packet_reads.h"

namespace testkit {

uint32_t ReadU32(const std::vector<uint8_t>& packet, size_t at) {
    uint32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        value = value << 8 | (i < packet.size() ? packet[i] : 0u);
    }
    return value;
}

uint16_t ReadU16(const std::vector<uint8_t>& packet, size_t at) {
    // The first two bytes land in the upper half: 12 34 56 78 gives 0x1234.
    return static_cast<uint16_t>(ReadU32(packet, at) >> 16);
}

} // namespace testkit
