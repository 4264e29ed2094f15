#include "view/frame_counter_hooks.h"

FrameCounterHooks& TheFrameCounterHooks() {
    static FrameCounterHooks hooks;
    return hooks;
}
