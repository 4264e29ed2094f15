/*
 * Hands out the table of hooks that recognise and make spellbooks.
 */
#include "world/spellbook_object_hooks.h"

#include "core/hook_tables.h"

SpellbookObjectHooks& TheSpellbookObjectHooks() {
    return HookTable<SpellbookObjectHooks>();
}
