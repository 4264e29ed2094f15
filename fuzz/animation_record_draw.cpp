#include "gfx/painter.h"
#include "view/animation_frames.h"
#include "view/animation_records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Reads arbitrary bytes as an animation record; every frame of a record that is accepted is drawn
// plain, mirrored, hued and darkened, with its shadow, at several places into a target of exactly
// its size, and hit-tested, so AddressSanitizer catches any read past the record or write past the
// target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = AnimationRecord::FromRecord(std::span<const uint8_t>(data, size));
    if (!record) {
        return 0;
    }
    constexpr int32_t TargetWidth = 41;
    constexpr int32_t TargetHeight = 29;
    std::vector<uint16_t> target(TargetWidth * TargetHeight, 0);
    const Painter painter({target.data(), TargetWidth, TargetHeight, TargetWidth});
    const int32_t positions[][2] = {{20, 28}, {0, 0}, {-3, 40}, {40, 5}};
    const uint32_t hueWords[] = {0, 5, 0x8005, 0x4005, 0xC005, 0x3FFF};
    for (int32_t frame = 0; frame < record->FrameCount(); ++frame) {
        const AnimationFrame* picture = record->Frame(frame);
        if (picture == nullptr) {
            continue;
        }
        for (const auto& position : positions) {
            for (const bool mirrored : {false, true}) {
                for (const uint32_t hue : hueWords) {
                    DrawAnimationFrame(painter, mirrored, hue, position[0], position[1],
                                       {0, 0, TargetWidth, TargetHeight}, record->Palette(), picture->runs);
                }
                DrawAnimationShadow(painter, mirrored, position[0], position[1], {3, 2, 30, 20},
                                    picture->runs);
                HitTestAnimationFrame(position[0], position[1] - 1, mirrored, 20, 28, picture->runs);
            }
        }
    }
    return 0;
}
