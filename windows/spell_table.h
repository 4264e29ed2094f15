#pragma once

// The registered spells, looked up by the spellbooks, the macro editor and the macros.
int GetSpellCount();
int GetSpellIdByIndex(int index);
// The spell's name, or null for an id that is not registered.
const char* GetSpellName(int spellId);

class WorldObject;
// Casts a spell, from a book or (book null) from a macro or an icon; remembered as the last spell cast.
void CastSpell(int spellId, WorldObject* book, int flags);
