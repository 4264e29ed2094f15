/*
 * Provides the hook table through which the view asks the shell.
 */
#include "view/view_shell_hooks.h"

#include "core/hook_tables.h"

ViewShellHooks& TheViewShellHooks() {
    return HookTable<ViewShellHooks>();
}
