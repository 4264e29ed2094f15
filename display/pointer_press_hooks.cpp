#include "display/pointer_press_hooks.h"

PointerPressHooks& ThePointerPressHooks() {
    static PointerPressHooks hooks;
    return hooks;
}

void LastPointerPressPosition(int32_t& x, int32_t& y) {
    x = y = 0;
    if (auto hook = ThePointerPressHooks().lastPressPosition) {
        hook(x, y);
    }
}
