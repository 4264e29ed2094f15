/*
 * Plugs the spell lookups and the creation of spellbook items into the hook tables of the world
 * and the interface.
 */
#include "windows/spell_hooks_install.h"

#include "ui/windows_hooks.h"
#include "windows/spell_table.h"
#include "windows/spellbook_object.h"
#include "world/window_hooks.h"

void InstallSpellHooks() {
    WorldWindowHooks& world = TheWorldWindowHooks();
    world.spellbookType = SpellbookKindOfGraphic;
    world.createSpellbook = CreateSpellbookItem;
    UiWindowsHooks& ui = TheUiWindowsHooks();
    ui.spellIconArt = [](int32_t spell) {
        const int32_t art = GetSpellIconGumpId(spell);
        // Art number 0 is reported as -1, and other numbers pass through unchanged.
        return art != 0 ? art : -1;
    };
    ui.spellNameCliloc = [](int32_t spell) { return static_cast<int32_t>(GetSpellNameCliloc(spell)); };
    ui.spellIconFlag = [](int32_t spell) { return GetSpellIconFlag(spell); };
}
