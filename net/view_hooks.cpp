/*
 * Hands out the view's hook table by reference, so callers can fill it through the result.
 */
#include "net/view_hooks.h"

#include "core/hook_tables.h"

NetViewHooks& TheNetViewHooks() {
    return HookTable<NetViewHooks>();
}
