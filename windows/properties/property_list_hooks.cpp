/*
 * Hands out the one PropertyListHooks table that HookTable keeps for its type.
 */
#include "windows/properties/property_list_hooks.h"

#include "core/hook_tables.h"

PropertyListHooks& ThePropertyListHooks() {
    return HookTable<PropertyListHooks>();
}
