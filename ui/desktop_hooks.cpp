/*
 * Gives access to the shared table the desktop layout calls through.
 */
#include "ui/desktop_hooks.h"

#include "core/hook_tables.h"

DesktopHooks& TheDesktopHooks() {
    return HookTable<DesktopHooks>();
}
