#pragma once

// The registered spells, looked up by the spellbooks, the macro editor and the macros.
int GetSpellCount();
int GetSpellIdByIndex(int index);
// The spell's name, or null for an id that is not registered.
const char* GetSpellName(int spellId);

class WorldObject;
// Casts a spell, from a book or (book null) from a macro or an icon; remembered as the last spell cast.
void CastSpell(int spellId, WorldObject* book, int flags);

// The spell table's other queries by spell id; an id that is not registered gives 0, an empty text
// or -1 for the icon.
int GetSpellCircle(int spellId);
const char* GetSpellWords(int spellId);
// Reagents, one a line.
const char* GetSpellReagents(int spellId);
int GetSpellManaCost(int spellId);
int GetSpellMinSkill(int spellId);
int GetSpellTithingCost(int spellId);
int GetSpellPageIconGumpId(int spellId);
bool GetSpellIconFlag(int spellId);
int GetSpellTooltipCliloc(int spellId);
// The last spell cast with remember set, -1 when none.
int LastSpellId();
// Index pages of a spellbook type: 8 for type 1, else 2.
int SpellbookIndexPages(int bookType);

class DynamicObject;
// The spell ids a spellbook item holds, in its own order.
int SpellbookSpellCount(const DynamicObject* book);
int SpellbookSpellId(const DynamicObject* book, int n);

// The weapon special abilities, numbered 1 to AbilityCount.
namespace WeaponAbility {
inline constexpr int AbilityCount = 23;
inline constexpr int MaxWeapons = 10;
const char* Name(int ability);
int IconGumpId(int ability);
int NameCliloc(int ability);
int TooltipCliloc(int ability);
int PrimaryIconGumpId();
int SecondaryIconGumpId();
// The static tile graphics of the weapons that carry the ability (0 for bare hands), at most
// MaxWeapons; the count.
int WeaponsWith(int ability, int* weapons);
} // namespace WeaponAbility
