// Where walkers stand on statics and on sloped land.
#include "resources/tile_data.h"
#include "world/land_tiles.h"
#include "world/static_object.h"

#include <algorithm>

namespace {

int32_t FloorHalf(int32_t sum) {
    return sum >> 1;
}

// A cell is split along its north-west to south-east diagonal when the other one is at least as
// steep.
bool SplitsAlongFirstDiagonal(const std::array<int32_t, 4>& corners) {
    return std::abs(corners[1] - corners[3]) >= std::abs(corners[0] - corners[2]);
}

} // namespace

int32_t StaticObject::GetSurfaceZ() const {
    const int32_t height = GetHeight();
    return (GetTileFlags() & TileFlags::Bridge) != 0 ? z + height / 2 : z + height;
}

int32_t StretchedLandTile::GetSurfaceZ() const {
    const std::array<int32_t, 4>& c = cornerHeights;
    return SplitsAlongFirstDiagonal(c) ? FloorHalf(c[0] + c[2]) : FloorHalf(c[1] + c[3]);
}

int32_t StretchedLandTile::GetLowestZ() const {
    return *std::min_element(cornerHeights.begin(), cornerHeights.end());
}

int32_t StretchedLandTile::GetEdgeZ(int32_t direction) const {
    const std::array<int32_t, 4>& c = cornerHeights;
    const int32_t d = direction & 7;
    const size_t first = static_cast<size_t>(d / 2);
    const size_t next = static_cast<size_t>((d / 2 + 1) & 3);
    return (d & 1) != 0 ? c[next] : FloorHalf(c[first] + c[next]);
}
