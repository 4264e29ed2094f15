/*
 * Returns the hook table by reference, so start-up code can fill it in place.
 */
#include "display/main_window_requests.h"

#include "core/hook_tables.h"

MainWindowRequests& TheMainWindowRequests() {
    return HookTable<MainWindowRequests>();
}
