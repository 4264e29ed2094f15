/*
 * Gives subscribers and OnOutOfMemory the same single event object.
 */
#include "core/memory_ran_out.h"

#include "core/hook_tables.h"

MemoryRanOutEvent& MemoryRanOut() {
    return HookTable<MemoryRanOutEvent>();
}
