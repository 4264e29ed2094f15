/*
 * Hands out the table of hooks that repaint changed objects.
 */
#include "world/repaint_hooks.h"

#include "core/hook_tables.h"

RepaintHooks& TheRepaintHooks() {
    return HookTable<RepaintHooks>();
}
