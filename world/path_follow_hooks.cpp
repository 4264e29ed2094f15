/*
 * Hands out the table through which found paths are followed.
 */
#include "world/path_follow_hooks.h"

#include "core/hook_tables.h"

PathFollowHooks& ThePathFollowHooks() {
    return HookTable<PathFollowHooks>();
}
