#pragma once

#include <cstdint>

// The spells the client knows without asking the server, in five schools: ids 1-64, 101-116,
// 201-210, 401-406 and 501-508. Every lookup takes any id; ids outside the table get the answers
// named beside each.
void RegisterSpells();
int GetSpellCount();
// The n-th id in ascending order; -1 outside 0 to count - 1.
int GetSpellIdByIndex(int index);
// "Bad Spell" for an id that is not registered (also the reagents and words).
const char* GetSpellName(int spellId);
// Reagents, separated by a line feed.
const char* GetSpellReagents(int spellId);
const char* GetSpellWords(int spellId);

inline constexpr int NoSpellSchool = 255;
// 1, 2, 3, 5 or 6; NoSpellSchool outside the schools. The school is also the spellbook kind.
int GetSpellSchool(int spellId);
// The circle (page group); 1 outside the schools.
int GetSpellCircle(int spellId);
int GetSpellManaCost(int spellId);
int GetSpellMinSkill(int spellId);
int GetSpellTithingCost(int spellId);
// Pictures on a book page and in an icon window; 0 outside the schools.
int GetSpellPageIconGumpId(int spellId);
int GetSpellIconGumpId(int spellId);
// Localised strings; the name's is 0 outside the schools.
int GetSpellNameCliloc(int spellId);
int GetSpellTooltipCliloc(int spellId);

// The highlight the server switches per spell (hue 33 in books and icons); false until set.
bool GetSpellIconFlag(int spellId);
void SetSpellIconFlag(int spellId, bool flagged);

class WorldObject;
// Sends the cast request and keeps the spell as the last one cast; with remember set it also becomes
// the spell the spellbook opens at. No check is made that the id is known or that a book holds it.
void CastSpell(int spellId, WorldObject* book, int remember);
// The last spell cast with remember set, -1 when none.
int LastSpellId();
// The last spell cast in any way (the macros' Last Spell casts it again), -1 when none.
int LastSpellCast();
// Forgets the highlights and the last spell (a fresh start for tests).
void ResetSpellState();

// The spellbook kind of an item graphic (1, 2, 3, 5 or 6), 0 for any other.
int32_t SpellbookKindOfGraphic(uint16_t graphic);
// Index pages of a spellbook window: 8 for kind 1, else 2.
int SpellbookIndexPages(int bookType);
// Whether books hold the server's spell lists; otherwise their spells are child items whose amounts
// are the ids.
bool SpellbooksHoldSpellLists();

class DynamicObject;
// The spells of a spellbook item in its own order; 0 and -1 for anything that is no spellbook.
int SpellbookSpellCount(const DynamicObject* book);
int SpellbookSpellId(const DynamicObject* book, int n);

// The weapon special abilities, numbered 1 to AbilityCount.
namespace WeaponAbility {
inline constexpr int AbilityCount = 23;
inline constexpr int MaxWeapons = 11;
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
