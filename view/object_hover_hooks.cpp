/*
 * Returns the hover hook table by reference, so callers can fill it.
 */
#include "view/object_hover_hooks.h"

#include "core/hook_tables.h"

ObjectHoverHooks& TheObjectHoverHooks() {
    return HookTable<ObjectHoverHooks>();
}
