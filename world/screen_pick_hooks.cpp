#include "world/screen_pick_hooks.h"

#include "core/hook_tables.h"

ScreenPickHooks& TheScreenPickHooks() {
    return HookTable<ScreenPickHooks>();
}

WorldObject* PickObjectAtScreen(int32_t x, int32_t y, bool skipLand) {
    auto hook = TheScreenPickHooks().pickObjectAtScreen;
    return hook != nullptr ? hook(x, y, skipLand) : nullptr;
}
