/*
 * Reaches the hook table for status windows through HookTable, selected by type.
 */
#include "ui/status_bar_hooks.h"

#include "core/hook_tables.h"

StatusBarHooks& TheStatusBarHooks() {
    return HookTable<StatusBarHooks>();
}
