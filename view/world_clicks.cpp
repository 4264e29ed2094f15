/*
 * Hands out the two click events that world actions emit for the windows.
 */
#include "view/world_clicks.h"

#include "core/hook_tables.h"

PlayerDoubleClickedEvent& PlayerDoubleClicked() {
    return HookTable<PlayerDoubleClickedEvent>();
}

ContextMenuRequestedEvent& ContextMenuRequested() {
    return HookTable<ContextMenuRequestedEvent>();
}
