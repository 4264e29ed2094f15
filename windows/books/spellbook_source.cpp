/*
 * Connects spellbook windows to the running game: one object without state of its own passes their
 * questions about spells to the spell table's functions and casts through the global CastSpell.
 * Windows see it only as a SpellbookSource, so another implementation can take its place.
 */
#include "windows/books/spellbook_source.h"

#include "core/call_hook.h"
#include "windows/books/spell_table.h"
#include "world/game_window_requests.h"

namespace {

class GameSpellbook final : public SpellbookSource {
  public:
    int SpellCircle(int spell) const override { return GetSpellCircle(spell); }
    const char* SpellName(int spell) const override { return GetSpellName(spell); }
    const char* SpellWords(int spell) const override { return GetSpellWords(spell); }
    const char* SpellReagents(int spell) const override { return GetSpellReagents(spell); }
    int SpellManaCost(int spell) const override { return GetSpellManaCost(spell); }
    int SpellMinSkill(int spell) const override { return GetSpellMinSkill(spell); }
    int SpellTithingCost(int spell) const override { return GetSpellTithingCost(spell); }
    int SpellPageIcon(int spell) const override { return GetSpellPageIconGumpId(spell); }
    bool SpellIconFlag(int spell) const override { return GetSpellIconFlag(spell); }
    int SpellTooltip(int spell) const override { return GetSpellTooltipCliloc(spell); }
    // The :: is needed, since the plain name would find this member and call it again without end.
    // CastSpell below needs it too, to reach the free function.
    int LastSpellId() const override { return ::LastSpellId(); }
    int BookSpellCount(const DynamicObject* book) const override { return SpellbookSpellCount(book); }
    int BookSpellId(const DynamicObject* book, int n) const override { return SpellbookSpellId(book, n); }
    int32_t BookType(uint16_t graphic) const override {
        return CallHook(&GameWindowRequests::spellbookType, graphic);
    }
    void CastSpell(int spell) const override { ::CastSpell(spell, nullptr, 1); }
};

} // namespace

const SpellbookSource& GameSpellbookSource() {
    // Built on the first call and kept until the program ends, so a window may hold on to the
    // reference.
    static const GameSpellbook source;
    return source;
}
