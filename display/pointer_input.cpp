/*
 * Gives access to the pointer hooks and reads the last press position through one of them.
 */
#include "display/pointer_input.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

PointerInput& ThePointerInput() {
    return HookTable<PointerInput>();
}

void LastPointerPressPosition(int32_t& x, int32_t& y) {
    // An empty hook writes neither output, so both are zeroed first.
    x = y = 0;
    CallHook(&PointerInput::lastPressPosition, x, y);
}
