// Whether anything with given tile flags stands between two points.
#include "world/object_lookup.h"
#include "world/static_object.h"
#include "world/terrain_services.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t FixedOne = 65536;

} // namespace

bool IsPathClear(int32_t fromX, int32_t fromY, int32_t fromZ, int32_t toX, int32_t toY, int32_t toZ,
                 uint32_t blockingFlags) {
    if (fromX == toX && fromY == toY) {
        return true;
    }
    const int64_t steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
    const int64_t stepX = (toX - fromX) * FixedOne / steps;
    const int64_t stepY = (toY - fromY) * FixedOne / steps;
    const int64_t stepZ = (toZ - fromZ) * FixedOne / steps;
    int64_t x = fromX * FixedOne;
    int64_t y = fromY * FixedOne;
    int64_t z = fromZ * FixedOne;
    // The end points are not tested; the points between are the 16.16 values rounded down.
    for (int64_t point = 1; point < steps; ++point) {
        x += stepX;
        y += stepY;
        z += stepZ;
        const StaticObject* object = FindPlacedObjectAt(
            static_cast<int32_t>(x >> 16), static_cast<int32_t>(y >> 16), static_cast<int32_t>(z >> 16));
        if (object != nullptr && (object->GetTileFlags() & blockingFlags) != 0) {
            return false;
        }
    }
    return true;
}
