#include "core/hook_tables.h"

#include <mutex>
#include <vector>

namespace {

struct HookTableResets {
    std::mutex mutex;
    std::vector<void (*)()> resets;
};

HookTableResets& Resets() {
    static HookTableResets resets;
    return resets;
}

} // namespace

void RegisterHookTableReset(void (*reset)()) {
    HookTableResets& all = Resets();
    std::lock_guard lock(all.mutex);
    all.resets.push_back(reset);
}

void ResetHookTables() {
    HookTableResets& all = Resets();
    std::lock_guard lock(all.mutex);
    for (auto reset : all.resets) {
        reset();
    }
}
