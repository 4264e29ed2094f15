/*
 * Holds one shared set of window links, emptied by assigning a fresh one.
 */
#include "windows/desktop/remembered_windows.h"

#include "core/hook_tables.h"

void RememberedWindows::Reset() {
    *this = RememberedWindows{};
}

RememberedWindows& TheRememberedWindows() {
    return ContextObject<RememberedWindows>();
}
