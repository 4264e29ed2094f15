#include "world/light_level_hooks.h"

#include "core/hook_tables.h"

LightLevelHooks& TheLightLevelHooks() {
    return HookTable<LightLevelHooks>();
}

int32_t GetGlobalLightLevel() {
    auto hook = TheLightLevelHooks().globalLightLevel;
    return hook != nullptr ? hook() : 0;
}

void SetGlobalLightLevel(int32_t level) {
    if (auto hook = TheLightLevelHooks().setGlobalLightLevel) {
        hook(level);
    }
}
