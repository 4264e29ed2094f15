#include "world/facet_change_hooks.h"

#include "core/hook_tables.h"

FacetChangeHooks& TheFacetChangeHooks() {
    return HookTable<FacetChangeHooks>();
}

void RemoveAllEffects() {
    if (auto hook = TheFacetChangeHooks().removeAllEffects) {
        hook();
    }
}

void ResetViewCaches() {
    if (auto hook = TheFacetChangeHooks().resetViewCaches) {
        hook();
    }
}
