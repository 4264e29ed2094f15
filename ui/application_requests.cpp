/*
 * Passes war-mode calls to the application's hook table: requests go to toggleWarMode, confirmed
 * states to setWarMode.
 */
#include "ui/application_requests.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

ApplicationRequests& TheApplicationRequests() {
    return HookTable<ApplicationRequests>();
}

void RequestWarMode(int state) {
    CallHook(&ApplicationRequests::toggleWarMode, state);
}

void ConfirmWarMode(int state) {
    CallHook(&ApplicationRequests::setWarMode, state);
}
