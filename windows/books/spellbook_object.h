#pragma once

#include "world/container.h"

#include <cstdint>
#include <span>
#include <vector>

// A spellbook item: a container that also keeps the spell list the server's contents packet gave it.
class Spellbook : public Container {
  public:
    Spellbook(uint32_t serial, uint16_t graphic, int8_t increment, bool keepListed);

    bool IsSpellbook() const override { return true; }

    // The spells: the server's list while books hold spell lists, else the amounts of the child
    // items in child order. SpellAt gives -1 outside 0 to count - 1.
    int32_t SpellCount() const;
    int32_t SpellAt(int32_t n) const;

    void SetSpellList(std::span<const int32_t> spells) { spells_.assign(spells.begin(), spells.end()); }
    const std::vector<int32_t>& SpellList() const { return spells_; }

  private:
    std::vector<int32_t> spells_;
};

// What the world model calls for an item whose graphic is a spellbook's.
Container* CreateSpellbookItem(uint32_t serial, uint16_t graphic, int8_t increment);
