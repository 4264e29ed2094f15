/*
 * Gives raisers and listeners the same table entry for player moves.
 */
#include "world/player_moved.h"

#include "core/hook_tables.h"

PlayerMovedEvent& PlayerMoved() {
    return HookTable<PlayerMovedEvent>();
}
