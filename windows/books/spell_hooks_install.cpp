/*
 * Fills the world model's spellbook hooks and the desktop's spell icon hooks with functions backed
 * by the spell table and the spellbook object.
 */
#include "windows/books/spell_hooks_install.h"

#include "ui/icon_sources.h"
#include "windows/books/spell_table.h"
#include "windows/books/spellbook_object.h"
#include "world/game_window_requests.h"

void InstallSpellHooks() {
    GameWindowRequests& world = TheGameWindowRequests();
    world.spellbookType = SpellbookKindOfGraphic;
    world.createSpellbook = CreateSpellbookItem;
    IconSources& ui = TheIconSources();
    ui.spellIconArt = [](int32_t spell) {
        // The table answers 0 for an id outside the schools, which this hook reports as -1.
        const int32_t art = GetSpellIconGumpId(spell);
        return art != 0 ? art : -1;
    };
    ui.spellNameCliloc = [](int32_t spell) { return static_cast<int32_t>(GetSpellNameCliloc(spell)); };
    ui.spellIconFlag = [](int32_t spell) { return GetSpellIconFlag(spell); };
}
