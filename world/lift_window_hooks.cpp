/*
 * Hands out the hook table through which a lift starts windows that follow the pointer.
 */
#include "world/lift_window_hooks.h"

#include "core/hook_tables.h"

LiftWindowHooks& TheLiftWindowHooks() {
    return HookTable<LiftWindowHooks>();
}
