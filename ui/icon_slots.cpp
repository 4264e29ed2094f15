/*
 * Hands out desktop positions on a fixed grid and remembers which ones are in use. Allocation
 * scans the grid against the shared table and records the position it returns; that entry stays
 * taken until a release names the same coordinates. The grid is measured from the current game
 * area at every call, so a resize changes which positions can be offered but leaves recorded ones
 * alone.
 */
#include "ui/icon_slots.h"

#include "core/hook_tables.h"
#include "display/display_geometry.h"

#include <algorithm>

namespace {

constexpr int32_t FirstSlot = 16;
constexpr int32_t ColumnStep = 96;
constexpr int32_t RowStep = 64;
constexpr int32_t RightMargin = 112;
constexpr int32_t BottomMargin = 80;
constexpr int32_t SmallestAreaWidth = 128;

bool IsTaken(int32_t x, int32_t y) {
    const auto& table = IconSlotTable();
    return std::any_of(table.begin(), table.end(),
                       [&](const IconSlot& slot) { return slot.x == x && slot.y == y; });
}

} // namespace

namespace {

struct TakenIconSlots {
    std::vector<IconSlot> table;
};

} // namespace

std::vector<IconSlot>& IconSlotTable() {
    return ContextObject<TakenIconSlots>().table;
}

bool AllocateIconSlot(int32_t& x, int32_t& y) {
    if (TheDisplayGeometry().GameAreaSize.width <= SmallestAreaWidth) {
        return false;
    }
    // An 800 by 600 area gives columns 16 to 592, since 688 is not below 800 - 112, and rows 16 to
    // 464.
    for (int32_t column = FirstSlot; column < TheDisplayGeometry().GameAreaSize.width - RightMargin;
         column += ColumnStep) {
        for (int32_t row = FirstSlot; row < TheDisplayGeometry().GameAreaSize.height - BottomMargin;
             row += RowStep) {
            if (!IsTaken(column, row)) {
                IconSlotTable().push_back({column, row});
                x = column;
                y = row;
                return true;
            }
        }
    }
    return false;
}

void ReleaseIconSlot(int32_t x, int32_t y) {
    auto& table = IconSlotTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const IconSlot& slot) { return slot.x == x && slot.y == y; });
    if (found != table.end()) {
        table.erase(found);
    }
}
