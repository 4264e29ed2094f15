/*
 * Decides whether the player can step into a cell and at what height it then stands. The start
 * cell is measured first and gives the lowest level and the upward reach of the step. The surfaces
 * of the target cell are then scanned from the bottom up, and one counts when it is within reach
 * and has headroom under the next occupied record. Both cells are read with the player's walk
 * mode.
 */
#include "world/step_test.h"

#include "core/call_hook.h"
#include "world/cell_surfaces.h"
#include "world/directions.h"
#include "world/house_designer_requests.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Steps may climb this much without a stair.
constexpr int32_t ClimbLimit = 2;
// Room a walker needs between where it stands and what is above.
constexpr int32_t Headroom = 16;
// Bottom of an extra record laid over the target cell, so that the open space above its highest
// surface is tested like a gap between two records. A surface at 112 has its 16 units there (128 -
// 112); one at 113 does not.
constexpr int16_t ClosingHeight = 128;
constexpr int32_t Lowest = -128;

struct StartHeights {
    int32_t low = Lowest;
    int32_t high = 0;
};

// On flat land at z 10 the reach comes to 10 + 2 = 12; a bridge of bottom 10 and height 5 raises
// it to 15 + 2 = 17. Low stays at -128 when nothing lies at or under z.
StartHeights HeightsOfStartCell(int32_t x, int32_t y, int32_t z, int32_t direction, WalkMode mode) {
    CellSurfaces surfaces;
    GetCellSurfaces(x, y, mode, surfaces);
    StartHeights heights{Lowest, z};
    for (const SurfaceRecord& record : surfaces.Records()) {
        if (record.object != nullptr && record.object->IsLand()) {
            if (record.bottom <= z) {
                const int32_t edge = record.object->GetEdgeZ(direction);
                heights.low = std::max(heights.low, edge);
                heights.high = std::max(heights.high, edge);
            }
            continue;
        }
        if ((record.kind & SurfaceKind::Occupies) != 0 && record.bottom <= z) {
            heights.low = std::max<int32_t>(heights.low, record.bottom);
        }
        if ((record.kind & SurfaceKind::Bridge) != 0 && record.bottom == z) {
            heights.high = std::max(heights.high, record.bottom + record.height);
            heights.low = std::min<int32_t>(heights.low, record.bottom);
        }
    }
    heights.high += ClimbLimit;
    return heights;
}

// A bridge is judged by its bottom, so a stair can be entered even when its top is above the
// reach.
bool CanEnter(const SurfaceRecord& candidate, int32_t high) {
    return ((candidate.kind & SurfaceKind::Surface) != 0 && candidate.top <= high) ||
           ((candidate.kind & SurfaceKind::Bridge) != 0 && candidate.bottom <= high);
}

} // namespace

bool CanStepTo(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t& newZ) {
    if (CallHook(&HouseDesignerRequests::isDesignerActive)) {
        newZ = z;
        return true;
    }
    const int32_t d = direction & 7;
    const WalkMode mode = WalkModeOf(ThePlayer());
    const StartHeights start = HeightsOfStartCell(x - StepDeltaX[d], y - StepDeltaY[d], z, d, mode);

    CellSurfaces target;
    GetCellSurfaces(x, y, mode, target);
    std::stable_sort(target.records.begin(),
                     target.records.begin() + static_cast<std::ptrdiff_t>(target.count),
                     [](const SurfaceRecord& a, const SurfaceRecord& b) {
                         return a.bottom != b.bottom ? a.bottom < b.bottom : a.height < b.height;
                     });
    // Added after the sort so that it stays last; the record array needs a free slot for it.
    target.records[target.count++] = {SurfaceKind::Occupies, ClosingHeight, ClosingHeight, ClosingHeight,
                                      nullptr};
    const std::span<const SurfaceRecord> records = target.Records();

    const int32_t from = std::max(z, start.low);
    int32_t floor = start.low;
    int32_t ceilingOfPassed = Lowest;
    bool found = false;
    int32_t bestTop = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const SurfaceRecord& above = records[i];
        if ((above.kind & SurfaceKind::Occupies) == 0) {
            continue;
        }
        // With ground at 0 and an obstacle from 10 to 30, the gap of 10 is too low, and passing
        // the obstacle raises both marks to 30. Under the closing record the ground is then
        // refused, as its top lies below 30.
        if (above.bottom >= floor + Headroom) {
            for (size_t j = i; j-- > 0;) {
                const SurfaceRecord& candidate = records[j];
                if ((candidate.kind & (SurfaceKind::Surface | SurfaceKind::Bridge)) == 0 ||
                    candidate.top < ceilingOfPassed || above.bottom - candidate.top < Headroom ||
                    !CanEnter(candidate, start.high)) {
                    continue;
                }
                // The surface nearest to the starting height wins; on a tie the one found first
                // stays.
                if (!found || std::abs(candidate.top - from) < std::abs(bestTop - from)) {
                    found = true;
                    bestTop = candidate.top;
                }
            }
        }
        floor = std::max<int32_t>(floor, above.top);
        ceilingOfPassed = std::max<int32_t>(ceilingOfPassed, above.top);
    }
    if (found) {
        newZ = bestTop;
    }
    return found;
}
