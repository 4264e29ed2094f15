/*
 * Holds one shared set of window records, resettable to defaults.
 */
#include "windows/remembered_windows.h"

void RememberedWindows::Reset() {
    *this = RememberedWindows{};
}

RememberedWindows& TheRememberedWindows() {
    static RememberedWindows windows;
    return windows;
}
