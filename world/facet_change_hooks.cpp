/*
 * Gives access to the facet change hooks that HookTable holds.
 */
#include "world/facet_change_hooks.h"

#include "core/hook_tables.h"

FacetChangeHooks& TheFacetChangeHooks() {
    return HookTable<FacetChangeHooks>();
}
