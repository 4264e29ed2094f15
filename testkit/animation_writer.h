#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace testkit {

// One run of a frame as it is stored: offsets from the reference point (signed, 10 bits each) and
// its palette indexes.
struct AnimationRunSpec {
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    std::vector<uint8_t> indexes;
};

struct AnimationFrameSpec {
    int16_t centreX = 0;
    int16_t centreY = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<AnimationRunSpec> runs;
};

// An animation record: the 256-colour palette, the frame count, one offset per frame (0 for a
// missing frame), then each frame's header and runs ended by the end marker. Nothing is checked, so
// damaged records can be written too.
std::vector<uint8_t> WriteAnimationRecord(const std::array<uint16_t, 256>& palette,
                                          const std::vector<std::optional<AnimationFrameSpec>>& frames);

// A frame of a width x height picture of palette indexes (0 transparent), drawn with its reference
// point centreX pixels right of its left edge and centreY pixels below its bottom edge (the usual
// reference point of a standing figure: centreY 0, at its feet).
AnimationFrameSpec EncodeAnimationFrame(int width, int height, std::span<const uint8_t> indexes,
                                        int16_t centreX, int16_t centreY);

// A texture record: a square of size x size 5-5-5 pixels, row after row.
std::vector<uint8_t> EncodeTexture(int size, std::span<const uint16_t> pixels);

} // namespace testkit
