/*
 * Holds the press position hook and wraps its call for the windows.
 */
#include "display/pointer_press_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

PointerPressHooks& ThePointerPressHooks() {
    return HookTable<PointerPressHooks>();
}

void LastPointerPressPosition(int32_t& x, int32_t& y) {
    // Zeroed before the call, because an empty hook leaves both outputs untouched.
    x = y = 0;
    CallHook(&PointerPressHooks::lastPressPosition, x, y);
}
