/*
 * Fetches the frame event from the hook table by its type.
 */
#include "ui/frame_presenting.h"

#include "core/hook_tables.h"

FramePresentingEvent& FramePresenting() {
    return HookTable<FramePresentingEvent>();
}
