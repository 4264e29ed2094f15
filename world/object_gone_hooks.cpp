/*
 * Hands out the hooks for objects leaving the world.
 */
#include "world/object_gone_hooks.h"

#include "core/hook_tables.h"

ObjectGoneHooks& TheObjectGoneHooks() {
    return HookTable<ObjectGoneHooks>();
}
