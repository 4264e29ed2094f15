/*
 * Returns the window hooks by reference, so fillers write into the table.
 */
#include "world/game_window_requests.h"

#include "core/hook_tables.h"

GameWindowRequests& TheGameWindowRequests() {
    return HookTable<GameWindowRequests>();
}
