#pragma once

#include <cstddef>

namespace testkit {

// Whether the program runs under a sanitizer runtime that reports every allocation (the test
// builds do); elsewhere nothing can be counted.
bool CanCountAllocations();

// Counts the heap allocations of every thread from its making until it goes. One at a time.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    size_t Count() const;
};

} // namespace testkit
