/*
 * Hands out the hooks for drawing, bounds and hit tests.
 */
#include "world/object_view_hooks.h"

#include "core/hook_tables.h"

ObjectViewHooks& TheObjectViewHooks() {
    return HookTable<ObjectViewHooks>();
}
