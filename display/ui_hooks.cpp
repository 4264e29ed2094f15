/*
 * Returns the window framework's hook by reference, to be filled in place.
 */
#include "display/ui_hooks.h"

#include "core/hook_tables.h"

DisplayUiHooks& TheDisplayUiHooks() {
    return HookTable<DisplayUiHooks>();
}
