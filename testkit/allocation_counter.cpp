#include "testkit/allocation_counter.h"

#include <atomic>

// The sanitizer runtimes call these hooks on every allocation and release; a build without one has
// no such function, and the weak reference stays null.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onRelease)(const volatile void*))
    __attribute__((weak));

namespace testkit {

namespace {

std::atomic<bool> counting{false};
std::atomic<size_t> allocations{0};

void OnAllocate(const volatile void*, size_t) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

void OnRelease(const volatile void*) {}

// The runtime takes only a few hook pairs for the whole process: they go in once.
bool HooksInstalled() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnRelease) != 0;
    return installed;
}

} // namespace

bool CanCountAllocations() {
    return HooksInstalled();
}

AllocationCounter::AllocationCounter() {
    HooksInstalled();
    allocations.store(0);
    counting.store(true);
}

AllocationCounter::~AllocationCounter() {
    counting.store(false);
}

size_t AllocationCounter::Count() const {
    return allocations.load();
}

} // namespace testkit
