/*
 * Serves a spellbook's spells from one of two places, chosen afresh on every call by
 * SpellbooksHoldSpellLists: the stored list, or the amounts of the child items in child order.
 */
#include "windows/books/spellbook_object.h"

#include "windows/books/spell_table.h"

Spellbook::Spellbook(uint32_t serial, uint16_t graphic, int8_t increment, bool keepListed)
    : Container(serial, graphic, increment, keepListed) {}

int32_t Spellbook::SpellCount() const {
    return SpellbooksHoldSpellLists() ? static_cast<int32_t>(spells_.size()) : CountChildren();
}

int32_t Spellbook::SpellAt(int32_t n) const {
    if (n < 0) {
        return -1;
    }
    if (SpellbooksHoldSpellLists()) {
        return n < static_cast<int32_t>(spells_.size()) ? spells_[static_cast<size_t>(n)] : -1;
    }
    // Children have no index, so each lookup walks from the first child until the count reaches n.
    int32_t index = 0;
    for (const DynamicObject* child = FirstChild(); child != nullptr; child = NextChild(*child), ++index) {
        if (index == n) {
            return child->amount;
        }
    }
    return -1;
}

Container* CreateSpellbookItem(uint32_t serial, uint16_t graphic, int8_t increment) {
    return new Spellbook(serial, graphic, increment, true);
}
