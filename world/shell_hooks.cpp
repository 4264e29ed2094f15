/*
 * Hands out the table of hooks the shell fills.
 */
#include "world/shell_hooks.h"

#include "core/hook_tables.h"

WorldShellHooks& TheWorldShellHooks() {
    return HookTable<WorldShellHooks>();
}
