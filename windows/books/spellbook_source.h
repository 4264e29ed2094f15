#pragma once

#include <cstdint>

class DynamicObject;

// Where a spellbook window reads the spell table and a book's contents, and where it casts.
class SpellbookSource {
  public:
    virtual ~SpellbookSource() = default;

    virtual int SpellCircle(int spell) const = 0;
    virtual const char* SpellName(int spell) const = 0;
    virtual const char* SpellWords(int spell) const = 0;
    virtual const char* SpellReagents(int spell) const = 0;
    virtual int SpellManaCost(int spell) const = 0;
    virtual int SpellMinSkill(int spell) const = 0;
    virtual int SpellTithingCost(int spell) const = 0;
    virtual int SpellPageIcon(int spell) const = 0;
    virtual bool SpellIconFlag(int spell) const = 0;
    virtual int SpellTooltip(int spell) const = 0;
    virtual int LastSpellId() const = 0;
    virtual int BookSpellCount(const DynamicObject* book) const = 0;
    virtual int BookSpellId(const DynamicObject* book, int n) const = 0;
    virtual int32_t BookType(uint16_t graphic) const = 0;
    virtual void CastSpell(int spell) const = 0;
};

// The game's own spell table and spellbook items.
const SpellbookSource& GameSpellbookSource();
