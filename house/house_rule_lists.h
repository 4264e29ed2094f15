#pragma once

#include "house/house_rules.h"

#include <array>
#include <memory>

// The seven rule lists the designer works with, read at start-up and again whenever design mode
// begins, so that edited files take effect then.
class HouseRuleLists {
  public:
    void Reload();
    void Clear();
    // The list of a kind; an empty one before the first Reload.
    const HouseRuleList& Of(HouseRuleKind kind) const;

  private:
    std::array<std::unique_ptr<HouseRuleList>, 7> lists_;
};
HouseRuleLists& TheHouseRuleLists();

// Whether one of the stairs entries holds the graphic (a block, a direction or a further piece).
bool IsStairRuleGraphic(int32_t graphic);
