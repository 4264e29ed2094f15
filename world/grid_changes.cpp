/*
 * Keeps two counters that are only ever incremented; readers store a value and compare it later to
 * notice a change.
 */
#include "world/grid_changes.h"

namespace {

uint64_t& Changes() {
    static uint64_t changes = 0;
    return changes;
}

uint64_t& LandLeaves() {
    static uint64_t leaves = 0;
    return leaves;
}

} // namespace

uint64_t GridChangeCount() {
    return Changes();
}

void NoteGridChange() {
    ++Changes();
}

uint64_t LandLeftGridCount() {
    return LandLeaves();
}

void NoteLandLeftGrid() {
    ++LandLeaves();
}
