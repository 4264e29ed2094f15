/*
 * Reaches the hook table for spell icons through HookTable, selected by type.
 */
#include "ui/spell_icon_hooks.h"

#include "core/hook_tables.h"

SpellIconHooks& TheSpellIconHooks() {
    return HookTable<SpellIconHooks>();
}
