#include "ui/status_bar_hooks.h"

#include "core/hook_tables.h"

StatusBarHooks& TheStatusBarHooks() {
    return HookTable<StatusBarHooks>();
}

bool StatusHasBarParts(const Gump* status) {
    auto hook = TheStatusBarHooks().statusHasBarParts;
    return hook != nullptr && hook(status);
}

Point StatusBarPartPosition(const Gump* status, int part) {
    auto hook = TheStatusBarHooks().statusBarPartPosition;
    return hook != nullptr ? hook(status, part) : Point{};
}

void RedrawStatusGump(Gump* status, bool name, bool hits, bool mana, bool stamina) {
    if (auto hook = TheStatusBarHooks().redrawStatusGump) {
        hook(status, name, hits, mana, stamina);
    }
}

void MoveStatusToPartySlot(Gump* status) {
    if (auto hook = TheStatusBarHooks().moveStatusToPartySlot) {
        hook(status);
    }
}
