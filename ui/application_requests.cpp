#include "ui/application_requests.h"

#include "core/hook_tables.h"

ApplicationRequests& TheApplicationRequests() {
    return HookTable<ApplicationRequests>();
}

void RequestWarMode(int state) {
    if (TheApplicationRequests().toggleWarMode != nullptr) {
        TheApplicationRequests().toggleWarMode(state);
    }
}

void ConfirmWarMode(int state) {
    if (TheApplicationRequests().setWarMode != nullptr) {
        TheApplicationRequests().setWarMode(state);
    }
}
