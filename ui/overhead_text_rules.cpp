/*
 * Answers the window list's questions about overhead texts by passing them to hooks in a shared
 * table.
 */
#include "ui/overhead_text_rules.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

OverheadTextRules& TheOverheadTextRules() {
    return HookTable<OverheadTextRules>();
}

Gump* NextBark(const Gump* bark) {
    return CallHook(&OverheadTextRules::nextBark, bark);
}

bool IsBarkOwnerSelectable(const Gump* bark) {
    return CallHook(&OverheadTextRules::isBarkOwnerSelectable, bark);
}
