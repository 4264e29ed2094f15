#include "display/screen_ring.h"

#include "display/view_hooks.h"

int32_t ScreenRingStart = 0;

void RequestFullRedraw() {
    if (auto hook = TheDisplayViewHooks().requestFullRedraw) {
        hook();
    }
}

void ClearFullRedrawPending() {
    if (auto hook = TheDisplayViewHooks().clearFullRedrawPending) {
        hook();
    }
}
