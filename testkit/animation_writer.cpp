/*
 * Builds animation and texture records in memory for tests. EncodeAnimationFrame turns a flat
 * picture into runs of opaque pixels placed relative to a reference point, and
 * WriteAnimationRecord packs such frames behind a palette and an offset table. Because frames pass
 * between the two as plain specs, a test can alter them first. EncodeTexture stands alone and
 * shares just the little-endian appends.
 */
#include "testkit/animation_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

namespace {

constexpr uint32_t RunsEnd = 0x7FFF7FFF;
constexpr size_t PaletteBytes = 512;

// The masks keep the low ten bits of a negative offset in two's complement: x -2, y -1 and 3
// indexes pack to 0xFFBFF003.
uint32_t RunHeader(const AnimationRunSpec& run) {
    return (static_cast<uint32_t>(run.xOffset & 0x3FF) << 22) |
           (static_cast<uint32_t>(run.yOffset & 0x3FF) << 12) |
           (static_cast<uint32_t>(run.indexes.size()) & 0xFFF);
}

} // namespace

std::vector<uint8_t> WriteAnimationRecord(const std::array<uint16_t, 256>& palette,
                                          const std::vector<std::optional<AnimationFrameSpec>>& frames) {
    std::vector<uint8_t> bytes;
    for (uint16_t colour : palette) {
        AppendU16(bytes, colour);
    }
    AppendU16(bytes, static_cast<uint16_t>(frames.size()));
    AppendU16(bytes, 0);
    const size_t tableAt = bytes.size();
    // The table is reserved as zeros before any frame is written, so a missing frame keeps offset
    // 0.
    bytes.resize(bytes.size() + 4 * frames.size(), 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i]) {
            continue;
        }
        // Offsets count from the end of the palette: with two frames the first lies at 4 + 2 * 4 =
        // 12, so no stored frame can have offset 0.
        const auto offset = static_cast<uint32_t>(bytes.size() - PaletteBytes);
        for (int b = 0; b < 4; ++b) {
            bytes[tableAt + 4 * i + static_cast<size_t>(b)] = static_cast<uint8_t>(offset >> (8 * b));
        }
        const AnimationFrameSpec& frame = *frames[i];
        AppendU16(bytes, static_cast<uint16_t>(frame.centreX));
        AppendU16(bytes, static_cast<uint16_t>(frame.centreY));
        AppendU16(bytes, frame.width);
        AppendU16(bytes, frame.height);
        for (const AnimationRunSpec& run : frame.runs) {
            AppendU32(bytes, RunHeader(run));
            bytes.insert(bytes.end(), run.indexes.begin(), run.indexes.end());
        }
        AppendU32(bytes, RunsEnd);
    }
    return bytes;
}

AnimationFrameSpec EncodeAnimationFrame(int width, int height, std::span<const uint8_t> indexes,
                                        int16_t centreX, int16_t centreY) {
    AnimationFrameSpec frame{
        centreX, centreY, static_cast<uint16_t>(width), static_cast<uint16_t>(height), {}};
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            if (indexes[static_cast<size_t>(y * width + x)] == 0) {
                ++x;
                continue;
            }
            // Rows above the reference point are negative: with height 40 and centreY 0 the top
            // row is -40 and the bottom row -1.
            AnimationRunSpec run{x - centreX, y - centreY - height, {}};
            while (x < width && indexes[static_cast<size_t>(y * width + x)] != 0) {
                run.indexes.push_back(indexes[static_cast<size_t>(y * width + x)]);
                ++x;
            }
            frame.runs.push_back(std::move(run));
        }
    }
    return frame;
}

// The caller must supply at least size * size pixels; further ones are ignored.
std::vector<uint8_t> EncodeTexture(int size, std::span<const uint16_t> pixels) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < static_cast<size_t>(size) * static_cast<size_t>(size); ++i) {
        AppendU16(bytes, pixels[i]);
    }
    return bytes;
}

} // namespace testkit
