// "tiledata.mul", "animdata.mul" and "animinfo.mul" read from the same bytes, then the animated
// entries stepped.
#include "resources/tile_data.h"
#include "resources/anim_data.h"
#include "resources/anim_info.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ApplyTileData(bytes);
    ApplyAnimInfo(bytes);
    AnimData::Clear();
    AnimData::Apply(bytes);
    for (int step = 0; step < 3; ++step) {
        for (uint16_t graphic = 0; graphic < 64; ++graphic) {
            AnimData::AdvanceFrame(graphic);
        }
        AnimData::Tick();
    }
    return 0;
}
