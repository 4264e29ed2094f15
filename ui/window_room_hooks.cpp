/*
 * Fetches the window-room callbacks from HookTable; either pointer may still be null.
 */
#include "ui/window_room_hooks.h"

#include "core/hook_tables.h"

WindowRoomHooks& TheWindowRoomHooks() {
    return HookTable<WindowRoomHooks>();
}
