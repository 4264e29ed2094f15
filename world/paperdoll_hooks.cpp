/*
 * Hands out the table through which paperdoll redraws are requested.
 */
#include "world/paperdoll_hooks.h"

#include "core/hook_tables.h"

PaperdollHooks& ThePaperdollHooks() {
    return HookTable<PaperdollHooks>();
}
