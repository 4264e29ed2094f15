#include "resources/hue_table.h"

#include <cstddef>

std::array<HueEntry, HueEntryCount>& HueTable() {
    static std::array<HueEntry, HueEntryCount> table;
    return table;
}

const uint16_t* HueEntryColours(int32_t entry) {
    const bool valid = entry >= 0 && entry < HueEntryCount;
    return HueTable()[static_cast<size_t>(valid ? entry : 0)].colours.data();
}
