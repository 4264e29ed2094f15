/*
 * Hands out the fade's hooks by reference, so callers can fill them.
 */
#include "view/death_fade_hooks.h"

#include "core/hook_tables.h"

DeathFadeHooks& TheDeathFadeHooks() {
    return HookTable<DeathFadeHooks>();
}
