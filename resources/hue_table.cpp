#include "resources/hue_table.h"

#include "core/hook_tables.h"

#include <cstddef>

namespace {

struct LoadedHues {
    std::array<HueEntry, HueEntryCount> table;
};

} // namespace

std::array<HueEntry, HueEntryCount>& HueTable() {
    return ContextObject<LoadedHues>().table;
}

const uint16_t* HueEntryColours(int32_t entry) {
    const bool valid = entry >= 0 && entry < HueEntryCount;
    return HueTable()[static_cast<size_t>(valid ? entry : 0)].colours.data();
}
