#include "net/handlers/handler_shell_hooks.h"

HandlerShellHooks& TheHandlerShellHooks() {
    static HandlerShellHooks hooks;
    return hooks;
}

void RequestWarMode(int state) {
    if (TheHandlerShellHooks().toggleWarMode != nullptr) {
        TheHandlerShellHooks().toggleWarMode(state);
    }
}

void ConfirmWarMode(int state) {
    if (TheHandlerShellHooks().setWarMode != nullptr) {
        TheHandlerShellHooks().setWarMode(state);
    }
}
