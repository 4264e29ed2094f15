/*
 * Keeps one parsed rule list per kind and answers whether a graphic belongs to the stairs.
 */
#include "house/house_rule_lists.h"

#include "core/hook_tables.h"

namespace {

// The order the lists are read in.
constexpr std::array<HouseRuleKind, 7> ReadingOrder = {
    HouseRuleKind::Walls,  HouseRuleKind::Floors,      HouseRuleKind::Doors, HouseRuleKind::Misc,
    HouseRuleKind::Stairs, HouseRuleKind::Teleporters, HouseRuleKind::Roof,
};

// Kinds count from 1: Walls (1) is slot 0, Roof (7) slot 6. A further kind needs a longer lists_
// array.
size_t SlotOf(HouseRuleKind kind) {
    return static_cast<size_t>(kind) - 1;
}

} // namespace

void HouseRuleLists::Reload() {
    Clear();
    for (const HouseRuleKind kind : ReadingOrder) {
        lists_[SlotOf(kind)] = std::make_unique<HouseRuleList>(HouseRuleFileName(kind), kind);
    }
}

void HouseRuleLists::Clear() {
    for (auto& list : lists_) {
        list.reset();
    }
}

// Callers can loop over the result without a null check, but must not keep the reference past the
// next Reload or Clear, which destroys the list.
const HouseRuleList& HouseRuleLists::Of(HouseRuleKind kind) const {
    static const HouseRuleList empty;
    const auto& list = lists_[SlotOf(kind)];
    return list != nullptr ? *list : empty;
}

HouseRuleLists& TheHouseRuleLists() {
    return ContextObject<HouseRuleLists>();
}

bool IsStairRuleGraphic(int32_t graphic) {
    if (graphic == 0) {
        return false; // the empty cells of an entry
    }
    for (const auto& entry : TheHouseRuleLists().Of(HouseRuleKind::Stairs).Entries()) {
        for (const int32_t held : entry->graphics) {
            if (held == graphic) {
                return true;
            }
        }
    }
    return false;
}
