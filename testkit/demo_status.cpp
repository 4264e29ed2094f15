#include "testkit/demo_status.h"

#include "testkit/world_packets.h"

namespace testkit {

namespace {

constexpr uint8_t StatusRequestType = 4;
constexpr size_t StatusRequestLength = 10;

} // namespace

std::vector<uint8_t> DemoGuardStatus(uint32_t guardSerial) {
    return StatusPacket({.serial = guardSerial, .name = "Guard", .hits = 35, .maxHits = 50});
}

std::optional<std::vector<uint8_t>> DemoStatusAnswer(const std::vector<uint8_t>& request,
                                                     uint32_t guardSerial) {
    if (request.size() < StatusRequestLength || request[5] != StatusRequestType) {
        return std::nullopt;
    }
    const uint32_t serial = static_cast<uint32_t>(request[6]) << 24 |
                            static_cast<uint32_t>(request[7]) << 16 | static_cast<uint32_t>(request[8]) << 8 |
                            request[9];
    if (serial != guardSerial) {
        return std::nullopt;
    }
    return DemoGuardStatus(guardSerial);
}

} // namespace testkit
