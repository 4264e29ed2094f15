/*
 * Gives access to the one shared table of damage-number hooks.
 */
#include "ui/damage_number_hooks.h"

#include "core/hook_tables.h"

DamageNumberHooks& TheDamageNumberHooks() {
    return HookTable<DamageNumberHooks>();
}
