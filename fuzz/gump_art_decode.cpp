#include "core/little_endian.h"
#include "resources/gump_art_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

// The first four bytes are the index entry's size value, the rest the interface-art record. An
// accepted record is drawn at several places into a target of exactly its size, so AddressSanitizer
// catches any read past the record or write past the target; drawn pixels must match PixelAt.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const int32_t extra = ReadI32Le(data);
    const GumpArtRecord record =
        GumpArtRecord::FromBytes(std::span<const uint8_t>(data + 4, size - 4), extra);
    if (!record.IsDrawable()) {
        return 0;
    }
    constexpr int32_t TargetWidth = 29;
    constexpr int32_t TargetHeight = 17;
    const int32_t positions[][2] = {{0, 0}, {-3, -2}, {25, 14}, {-record.width + 1, 1}};
    for (const auto& position : positions) {
        std::vector<uint16_t> target(TargetWidth * TargetHeight, 0);
        DrawGumpArtRecord(Blit_Copy, record, {0, 0, TargetWidth, TargetHeight}, position[0], position[1],
                          target.data(), TargetWidth, TargetHeight);
        for (int32_t y = 0; y < TargetHeight; ++y) {
            for (int32_t x = 0; x < TargetWidth; ++x) {
                const uint16_t expected = record.PixelAt(x - position[0], y - position[1]);
                if (expected != 0 && target[static_cast<size_t>(y * TargetWidth + x)] != expected) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
