/*
 * Hands out by reference the hook table that moves name plates.
 */
#include "world/name_plate_hooks.h"

#include "core/hook_tables.h"

NamePlateHooks& TheNamePlateHooks() {
    return HookTable<NamePlateHooks>();
}
