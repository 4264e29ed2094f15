#pragma once

#include <cstddef>
#include <cstdint>

// A pointer holding this pattern was freed; it is treated as null wherever a pointer is tested.
inline constexpr uintptr_t FreedMemoryPattern = 0xDDDDDDDDu;

void* MemAlloc(size_t size);
void MemFree(void* pointer);
bool IsLivePointer(const void* pointer);

// Called when the heap is exhausted: leaves full screen, tells the user and ends with code 1.
[[noreturn]] void OnOutOfMemory();
void InstallOutOfMemoryHandler();
