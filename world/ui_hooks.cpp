/*
 * Gives access to the world model's table of window hooks.
 */
#include "world/ui_hooks.h"

#include "core/hook_tables.h"

WorldUiHooks& TheWorldUiHooks() {
    return HookTable<WorldUiHooks>();
}
