/*
 * Moves round the filled entries and appends new ones until the array is full, after which further
 * entries are dropped.
 */
#include "core/cyclic_list.h"

void* CyclicList::Next() {
    if (count == 0) {
        return nullptr;
    }
    // The step comes before the read: with three entries and the cursor at 0, calls give entries
    // 1, 2, 0.
    ++cursor;
    if (cursor >= count) {
        cursor = 0;
    }
    return entries[static_cast<size_t>(cursor)];
}

void CyclicList::Push(void* entry) {
    if (count < static_cast<int32_t>(entries.size())) {
        entries[static_cast<size_t>(count++)] = entry;
    }
}
