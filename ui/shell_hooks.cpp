/*
 * Reaches the application shell's hook table through HookTable, selected by type.
 */
#include "ui/shell_hooks.h"

#include "core/hook_tables.h"

UiShellHooks& TheUiShellHooks() {
    return HookTable<UiShellHooks>();
}
