/*
 * Returns the hook table by reference, so hooks assigned through it last.
 */
#include "world/animation_list_hooks.h"

#include "core/hook_tables.h"

AnimationListHooks& TheAnimationListHooks() {
    return HookTable<AnimationListHooks>();
}
