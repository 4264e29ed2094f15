#include "world/input_hooks.h"

#include "core/hook_tables.h"

WorldInputHooks& TheWorldInputHooks() {
    return HookTable<WorldInputHooks>();
}

bool IsPointerNearViewCentre() {
    auto hook = TheWorldInputHooks().isMouseNearViewCenter;
    return hook == nullptr || hook();
}
