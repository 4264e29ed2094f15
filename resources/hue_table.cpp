#include "resources/hue_table.h"

std::array<HueEntry, HueEntryCount>& HueTable() {
    static std::array<HueEntry, HueEntryCount> table;
    return table;
}
