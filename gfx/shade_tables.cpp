/*
 * Precomputes one channel table per distinct blend formula at compile time, so painters look up a
 * result per colour field instead of calculating it. The tables never move, which lets painters
 * recognise a mode by its table's address.
 */
#include "gfx/shade_tables.h"

#include "gfx/painter_state.h"

#include <algorithm>

namespace {

constexpr int DistinctTables = 8;
constexpr int MultiplyMode = 1;

constexpr int Blend(int mode, int d, int s) {
    // For d = s = 16 the product is 8, so mode 3 saturates at 31, mode 4 gives 24 and mode 5 gives
    // 16.
    const int product = d * s / 32;
    switch (mode) {
    case 1:
        return product;
    case 2:
        return std::min(d + s, 31);
    case 3:
        return std::min(d + s + product, 31);
    case 4:
        return std::min((d + s) / 2 + product, 31);
    case 5:
        return std::min((d + s) / 4 + product, 31);
    case 6:
        return std::max(d - s, 0);
    case 7:
        return std::max(s - d, 0);
    default:
        return 0;
    }
}

constexpr std::array<ShadeTable, DistinctTables> BuildTables() {
    std::array<ShadeTable, DistinctTables> tables{};
    for (int mode = 0; mode < DistinctTables; ++mode) {
        for (int d = 0; d < 32; ++d) {
            for (int s = 0; s < 32; ++s) {
                tables[mode][d * 32 + s] = static_cast<uint8_t>(Blend(mode, d, s));
            }
        }
    }
    return tables;
}

constexpr std::array<ShadeTable, DistinctTables> Tables = BuildTables();

} // namespace

const ShadeTable& ShadeTableForMode(int mode) {
    const int low = mode & 15;
    return Tables[low >= DistinctTables ? MultiplyMode : low];
}

int SelectShadeTable(int mode) {
    ThePainterState().PainterShadeTable = ShadeTableForMode(mode).data();
    // Returns the raw low bits: mode 9 returns 9 although it selects table 1.
    return mode & 15;
}

bool IsPlainDrawMode(int mode) {
    return (mode & 15) == 0;
}
