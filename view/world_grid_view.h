#pragma once

#include <cstdint>
#include <vector>

// The view's side of the world's cell grid: the cells it draws and the repaints it walks them for.

// An offset into the grid window; the player stands at (32, 32).
struct CellOffset {
    int8_t cx = 0;
    int8_t cy = 0;
};

// The 1977 cells the view draws, back to front and left to right within a screen row.
const std::vector<CellOffset>& VisibleCellOrder();

// Repaints the objects on screen whose in-range answer differs between the old and the new centre
// and range; forced also repaints every object outside the new range.
void InvalidateGridObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX,
                                        int32_t newY, int32_t newRange, bool force);
