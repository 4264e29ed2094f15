/*
 * Gives access to the FrameCountedEvent kept by the hook table.
 */
#include "view/frame_counted.h"

#include "core/hook_tables.h"

FrameCountedEvent& FrameCounted() {
    return HookTable<FrameCountedEvent>();
}
