/*
 * Encodes the small fixed-layout records of map and statics files in memory; the caller decides
 * where the bytes go.
 */
#include "testkit/diff_list_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

std::vector<uint8_t> DiffListBytes(const std::vector<int32_t>& blocks) {
    std::vector<uint8_t> bytes;
    for (const int32_t block : blocks) {
        AppendI32(bytes, block);
    }
    return bytes;
}

// The size comes from 4 header bytes plus 64 * 3 cell bytes. A negative height keeps its two's
// complement bits: -5 is stored as 251.
std::vector<uint8_t> MapBlockBytes(uint16_t landGraphic, int8_t z) {
    std::vector<uint8_t> bytes;
    AppendU32(bytes, 0);
    for (int cell = 0; cell < 64; ++cell) {
        AppendU16(bytes, landGraphic);
        bytes.push_back(static_cast<uint8_t>(z));
    }
    return bytes;
}

// Entries keep the order given, and an empty list gives no bytes.
std::vector<uint8_t> StaticsRecordBytes(const std::vector<StaticPlacement>& statics) {
    std::vector<uint8_t> bytes;
    for (const StaticPlacement& placement : statics) {
        AppendU16(bytes, placement.graphic);
        bytes.push_back(placement.x);
        bytes.push_back(placement.y);
        bytes.push_back(static_cast<uint8_t>(placement.z));
        AppendU16(bytes, placement.hue);
    }
    return bytes;
}

} // namespace testkit
