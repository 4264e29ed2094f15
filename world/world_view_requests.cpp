/*
 * Hands callers the world view's hook table, looked up by type.
 */
#include "world/world_view_requests.h"

#include "core/hook_tables.h"

WorldViewRequests& TheWorldViewRequests() {
    return HookTable<WorldViewRequests>();
}
