/*
 * Hands out the shared table of click hooks through HookTable.
 */
#include "view/world_click_hooks.h"

#include "core/hook_tables.h"

WorldClickHooks& TheWorldClickHooks() {
    return HookTable<WorldClickHooks>();
}
