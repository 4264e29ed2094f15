#pragma once

#include <cstdint>

class Container;

// The server sent a spellbook: the spellbooks know its kind and make its object. The game windows
// fill these at start-up; an empty hook answers the value named beside it.
struct SpellbookObjectHooks {
    // The kind of spellbook a graphic shows, 0 for none.
    int32_t (*spellbookType)(uint16_t graphic) = nullptr; // empty: 0
    // A new spellbook object, linked into the server object list; null when there is none to make.
    Container* (*createSpellbook)(uint32_t serial, uint16_t graphic,
                                  int8_t increment) = nullptr; // empty: none
};
SpellbookObjectHooks& TheSpellbookObjectHooks();
