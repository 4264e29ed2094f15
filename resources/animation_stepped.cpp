/*
 * Fetches from the hook table the event that AnimData::Tick emits.
 */
#include "resources/animation_stepped.h"

#include "core/hook_tables.h"

AnimationSteppedEvent& AnimationStepped() {
    return HookTable<AnimationSteppedEvent>();
}
