/*
 * Hands out the surroundings event from its hook table by reference.
 */
#include "world/surroundings_changed.h"

#include "core/hook_tables.h"

SurroundingsChangedEvent& SurroundingsChanged() {
    return HookTable<SurroundingsChangedEvent>();
}
