/*
 * Gives callers the weapon ability hook table that HookTable keeps.
 */
#include "ui/ability_icon_hooks.h"

#include "core/hook_tables.h"

AbilityIconHooks& TheAbilityIconHooks() {
    return HookTable<AbilityIconHooks>();
}
