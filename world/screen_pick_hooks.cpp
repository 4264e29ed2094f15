/*
 * Hands out the table whose hook finds objects by screen point.
 */
#include "world/screen_pick_hooks.h"

#include "core/hook_tables.h"

ScreenPickHooks& TheScreenPickHooks() {
    return HookTable<ScreenPickHooks>();
}
