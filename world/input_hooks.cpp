#include "world/input_hooks.h"

WorldInputHooks& TheWorldInputHooks() {
    static WorldInputHooks hooks;
    return hooks;
}

bool IsPointerNearViewCentre() {
    auto hook = TheWorldInputHooks().isMouseNearViewCenter;
    return hook == nullptr || hook();
}

bool IsKeyboardRunning() {
    auto hook = TheWorldInputHooks().wasCtrlDownAtLastKey;
    return hook != nullptr && hook();
}
