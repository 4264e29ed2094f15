/*
 * Wraps malloc and free, treating the freed pattern like null, and ends the program with a message
 * when operator new runs out of memory.
 */
#include "core/memory.h"

#include "core/exit_handlers.h"
#include "core/memory_ran_out.h"
#include "core/message_box.h"

#include <cstdlib>
#include <new>

void* MemAlloc(size_t size) {
    return std::malloc(size);
}

void MemFree(void* pointer) {
    if (IsLivePointer(pointer)) {
        std::free(pointer);
    }
}

bool IsLivePointer(const void* pointer) {
    return pointer != nullptr && reinterpret_cast<uintptr_t>(pointer) != FreedMemoryPattern;
}

void OnOutOfMemory() {
    // Subscribers are told before the box opens, since the call below does not return.
    MemoryRanOut().Emit();
    ShowMessageBox("There is not enough memory to continue execution.  If you do not have virtual memory "
                   "enabled, this could be the problem. Otherwise, you may be low on disk space, or may need "
                   "to increase the amount of space allocated for virtual memory.",
                   "Out of memory", false);
    EndProcess(1);
}

void InstallOutOfMemoryHandler() {
    // Only operator new calls this handler; a failed MemAlloc returns null to its caller instead.
    std::set_new_handler([] { OnOutOfMemory(); });
}
