/*
 * Gives callers the FrameCounterHooks instance that the hook table holds.
 */
#include "view/frame_counter_hooks.h"

#include "core/hook_tables.h"

FrameCounterHooks& TheFrameCounterHooks() {
    return HookTable<FrameCounterHooks>();
}
