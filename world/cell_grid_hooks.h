#pragma once

#include <cstdint>

class WorldObject;

// The world view's cell grid, the world's spatial index. The view fills these at start-up; an empty
// hook does nothing (or answers the value named beside it).
struct CellGridHooks {
    // The cell grid: the back-most object of the cell that holds map cell (x, y), the others
    // following through their cell links; the grid window following the terrain centre; purging
    // every cell.
    WorldObject* (*firstObjectInCell)(int32_t x, int32_t y) = nullptr; // empty: null
    void (*followPlayer)() = nullptr;
    void (*purgeGrid)() = nullptr;
};
CellGridHooks& TheCellGridHooks();

// The cell grid of the world view.
WorldObject* FirstObjectInCell(int32_t x, int32_t y);
namespace WorldGrid {
void FollowPlayer();
void PurgeAll();
} // namespace WorldGrid
