#include "ui/overhead_text_rules.h"

#include "core/hook_tables.h"

OverheadTextRules& TheOverheadTextRules() {
    return HookTable<OverheadTextRules>();
}

Gump* NextBark(const Gump* bark) {
    auto hook = TheOverheadTextRules().nextBark;
    return hook != nullptr ? hook(bark) : nullptr;
}

bool IsBarkOwnerSelectable(const Gump* bark) {
    auto hook = TheOverheadTextRules().isBarkOwnerSelectable;
    return hook != nullptr && hook(bark);
}
