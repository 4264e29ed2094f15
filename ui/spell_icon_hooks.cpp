#include "ui/spell_icon_hooks.h"

#include "core/hook_tables.h"

SpellIconHooks& TheSpellIconHooks() {
    return HookTable<SpellIconHooks>();
}

int32_t SpellIconArt(int32_t spell) {
    auto hook = TheSpellIconHooks().spellIconArt;
    return hook != nullptr ? hook(spell) : -1;
}

int32_t SpellIconTooltip(int32_t spell) {
    auto hook = TheSpellIconHooks().spellNameCliloc;
    return hook != nullptr ? hook(spell) : 0;
}

bool SpellIconFlagged(int32_t spell) {
    auto hook = TheSpellIconHooks().spellIconFlag;
    return hook != nullptr && hook(spell);
}

void CastSpellFromIcon(int32_t spell) {
    if (auto hook = TheSpellIconHooks().castSpell) {
        hook(spell);
    }
}
