/*
 * Returns the ViewScrollHooks table by asking HookTable for that type.
 */
#include "world/view_scroll_hooks.h"

#include "core/hook_tables.h"

ViewScrollHooks& TheViewScrollHooks() {
    return HookTable<ViewScrollHooks>();
}
