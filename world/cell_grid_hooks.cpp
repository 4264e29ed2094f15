/*
 * Forwards the grid calls to the hooks, reading the table anew at each call.
 */
#include "world/cell_grid_hooks.h"

#include "core/hook_tables.h"

CellGridHooks& TheCellGridHooks() {
    return HookTable<CellGridHooks>();
}

// While the hook is unset, every cell reads as empty.
WorldObject* FirstObjectInCell(int32_t x, int32_t y) {
    auto hook = TheCellGridHooks().firstObjectInCell;
    return hook != nullptr ? hook(x, y) : nullptr;
}

void WorldGrid::FollowPlayer() {
    if (auto hook = TheCellGridHooks().followPlayer) {
        hook();
    }
}

void WorldGrid::PurgeAll() {
    if (auto hook = TheCellGridHooks().purgeGrid) {
        hook();
    }
}
