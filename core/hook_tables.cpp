/*
 * Keeps the lists that the header's templates fill: resets for hook tables, resets for context
 * objects, and the recorded bytes of tables. Each list is a function-local static, so it exists
 * whenever a registration arrives, even during static initialisation. The mutexes guard only the
 * lists; the resets run on a copy with no lock held.
 */
#include "core/hook_tables.h"

#include <mutex>
#include <vector>

namespace {

struct ResetList {
    std::mutex mutex;
    std::vector<void (*)()> resets;

    void Add(void (*reset)()) {
        std::lock_guard lock(mutex);
        resets.push_back(reset);
    }
    // A copy, so that a reset may ask for a table or object that registers itself.
    std::vector<void (*)()> Snapshot() {
        // std::mutex is not recursive, so a reset that registered something while this lock was
        // held would lock it twice.
        std::lock_guard lock(mutex);
        return resets;
    }
};

ResetList& HookTableResets() {
    static ResetList resets;
    return resets;
}

ResetList& ContextObjectResets() {
    static ResetList resets;
    return resets;
}

struct HookTableBytesList {
    std::mutex mutex;
    std::vector<HookTableBytes> tables;
};

HookTableBytesList& RecordedTables() {
    static HookTableBytesList list;
    return list;
}

} // namespace

void RecordHookTableBytes(HookTableBytes table) {
    auto& list = RecordedTables();
    std::lock_guard lock(list.mutex);
    list.tables.push_back(table);
}

std::vector<HookTableBytes> RecordedHookTables() {
    auto& list = RecordedTables();
    std::lock_guard lock(list.mutex);
    return list.tables;
}

void RegisterHookTableReset(void (*reset)()) {
    HookTableResets().Add(reset);
}

void ResetHookTables() {
    for (auto reset : HookTableResets().Snapshot()) {
        reset();
    }
}

void RegisterContextObjectReset(void (*reset)()) {
    ContextObjectResets().Add(reset);
}

void ResetProcessState() {
    // An object first asked for while these resets run is not in the copy and is not reset in this
    // pass.
    const std::vector<void (*)()> objects = ContextObjectResets().Snapshot();
    for (auto reset = objects.rbegin(); reset != objects.rend(); ++reset) {
        (*reset)();
    }
    // The table list is copied only now, so a table first asked for by an object's reset is
    // emptied as well.
    ResetHookTables();
}
