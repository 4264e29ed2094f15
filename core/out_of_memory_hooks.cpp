#include "core/out_of_memory_hooks.h"

OutOfMemoryHooks& TheOutOfMemoryHooks() {
    static OutOfMemoryHooks hooks;
    return hooks;
}

void LeaveFullScreenForMessage() {
    if (auto hook = TheOutOfMemoryHooks().leaveFullScreen) {
        hook();
    }
}
