#include "ui/overhead_text_rules.h"

#include "core/hook_tables.h"

OverheadTextRules& TheOverheadTextRules() {
    return HookTable<OverheadTextRules>();
}

Gump* BarkAnchorGump(const Gump* bark) {
    auto hook = TheOverheadTextRules().barkAnchorGump;
    return hook != nullptr ? hook(bark) : nullptr;
}

bool BarkHasExpired(const Gump* bark, uint32_t now) {
    auto hook = TheOverheadTextRules().barkHasExpired;
    return hook != nullptr && hook(bark, now);
}

bool BarkFollowsAnotherBark(const Gump* bark) {
    auto hook = TheOverheadTextRules().barkFollowsAnotherBark;
    return hook != nullptr && hook(bark);
}

Gump* NextBark(const Gump* bark) {
    auto hook = TheOverheadTextRules().nextBark;
    return hook != nullptr ? hook(bark) : nullptr;
}

void RepositionBark(Gump* bark) {
    if (auto hook = TheOverheadTextRules().repositionBark) {
        hook(bark);
    }
}

void RestackBark(Gump* bark) {
    if (auto hook = TheOverheadTextRules().restackBark) {
        hook(bark);
    }
}

bool IsBarkOwnerSelectable(const Gump* bark) {
    auto hook = TheOverheadTextRules().isBarkOwnerSelectable;
    return hook != nullptr && hook(bark);
}
