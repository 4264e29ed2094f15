/*
 * Fetches the hook set by its type from the hook tables.
 */
#include "core/out_of_memory_hooks.h"

#include "core/hook_tables.h"

OutOfMemoryHooks& TheOutOfMemoryHooks() {
    return HookTable<OutOfMemoryHooks>();
}
