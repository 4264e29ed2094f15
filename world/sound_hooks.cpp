/*
 * Hands out the WorldSoundHooks table, looked up by its type.
 */
#include "world/sound_hooks.h"

#include "core/hook_tables.h"

WorldSoundHooks& TheWorldSoundHooks() {
    return HookTable<WorldSoundHooks>();
}
