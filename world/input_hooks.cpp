/*
 * Asks the shell through a hook where the pointer is; the fallback of true makes walking the
 * answer when the hook is empty.
 */
#include "world/input_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

WorldInputHooks& TheWorldInputHooks() {
    return HookTable<WorldInputHooks>();
}

bool IsPointerNearViewCentre() {
    return CallHookOr(true, &WorldInputHooks::isMouseNearViewCenter);
}
