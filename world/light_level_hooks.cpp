/*
 * Hands out the hook table for reading and setting the view's global light level.
 */
#include "world/light_level_hooks.h"

#include "core/hook_tables.h"

LightLevelHooks& TheLightLevelHooks() {
    return HookTable<LightLevelHooks>();
}
