#include "world/grid_changes.h"

namespace {

uint64_t& Changes() {
    static uint64_t changes = 0;
    return changes;
}

} // namespace

uint64_t GridChangeCount() {
    return Changes();
}

void NoteGridChange() {
    ++Changes();
}
