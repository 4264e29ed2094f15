/*
 * Lists the grid cells that make up the view in painting order, and walks them to repaint objects
 * whose in-range answer has changed. The order is built once, on first use, and then shared; the
 * repaint walk notes rectangles and draws nothing itself.
 */
#include "view/world_grid_view.h"

#include "view/world_view_frame.h"
#include "world/world_grid.h"
#include "world/world_object.h"

#include <cstdlib>

const std::vector<CellOffset>& VisibleCellOrder() {
    static const std::vector<CellOffset> order = [] {
        std::vector<CellOffset> cells;
        cells.reserve(2050);
        for (int32_t sum = 0; sum <= 2 * (GridSize - 1); ++sum) {
            for (int32_t cx = 0; cx < GridSize; ++cx) {
                const int32_t cy = sum - cx;
                if (cy < 0 || cy >= GridSize) {
                    continue;
                }
                // The sum is the screen row and cx - cy the place within it, so the limits cut a
                // screen-shaped patch out of the grid: 33 even rows of 29 cells and 34 odd rows of
                // 30 make 1977.
                if (std::abs(cx - cy) <= 29 && sum >= 31 && sum <= 97) {
                    cells.push_back({static_cast<int8_t>(cx), static_cast<int8_t>(cy)});
                }
            }
        }
        return cells;
    }();
    return order;
}

void InvalidateGridObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX,
                                        int32_t newY, int32_t newRange, bool force) {
    const Point topLeft = ViewTopLeft();
    const WorldViewFrameState& frame = TheWorldViewFrame();
    const Rect view{topLeft.x, topLeft.y, topLeft.x + frame.viewWidth, topLeft.y + frame.viewHeight};
    for (const CellOffset& cell : VisibleCellOrder()) {
        for (WorldObject* object = GridCellHead(cell.cx, cell.cy); object != nullptr;
             object = object->cellNext) {
            const Rect& bounds = object->bounds;
            if (bounds.left > view.right || bounds.right < view.left || bounds.top > view.bottom ||
                bounds.bottom < view.top) {
                continue;
            }
            // Hidden foliage stays in, because the view still draws it.
            const bool foliage = object->IsStaticObject() && (object->GetTileFlags() & 0x20000) != 0;
            if (object->IsHidden() && !foliage) {
                continue;
            }
            const bool newly = object->IsWithin(newRange, newX, newY);
            // An object 16 tiles off is repainted when the range drops from 18 to 15, but not when
            // it drops to 17.
            if (object->IsWithin(oldRange, oldX, oldY) != newly || (force && !newly)) {
                InvalidateWorldViewObject(object);
            }
        }
    }
}
