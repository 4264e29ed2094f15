/*
 * Fetches the shared set of window hooks from the hook table.
 */
#include "ui/game_window_kinds.h"

#include "core/hook_tables.h"

GameWindowKinds& TheGameWindowKinds() {
    return HookTable<GameWindowKinds>();
}
