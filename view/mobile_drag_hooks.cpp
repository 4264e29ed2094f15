/*
 * Hands out the drag hooks by reference, fetched from HookTable by type.
 */
#include "view/mobile_drag_hooks.h"

#include "core/hook_tables.h"

MobileDragHooks& TheMobileDragHooks() {
    return HookTable<MobileDragHooks>();
}
