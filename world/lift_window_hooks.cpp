#include "world/lift_window_hooks.h"

#include "core/hook_tables.h"

LiftWindowHooks& TheLiftWindowHooks() {
    return HookTable<LiftWindowHooks>();
}

void CreateDragWindow() {
    if (auto hook = TheLiftWindowHooks().createDragWindow) {
        hook();
    }
}

void FollowPointerWithAmountWindow(Gump* window) {
    if (auto hook = TheLiftWindowHooks().followPointerWithAmountWindow) {
        hook(window);
    }
}
