#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Up to 32 entries handed out round and round (the credits screen's pictures).
struct CyclicList {
    int32_t count = 0;
    int32_t cursor = 0;
    std::array<void*, 32> entries{};

    void Reset() { count = cursor = 0; }
    void* Current() const { return count > 0 ? entries[static_cast<size_t>(cursor)] : nullptr; }
    void* Next();
    void Push(void* entry);
};
