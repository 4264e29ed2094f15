/*
 * Returns the application's hooks by reference, to be filled and called in place.
 */
#include "display/shell_hooks.h"

#include "core/hook_tables.h"

DisplayShellHooks& TheDisplayShellHooks() {
    return HookTable<DisplayShellHooks>();
}
