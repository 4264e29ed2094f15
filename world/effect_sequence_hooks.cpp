/*
 * Gives access to the effect sequence hooks that HookTable holds.
 */
#include "world/effect_sequence_hooks.h"

#include "core/hook_tables.h"

EffectSequenceHooks& TheEffectSequenceHooks() {
    return HookTable<EffectSequenceHooks>();
}
