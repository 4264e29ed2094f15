/*
 * Forwards requests of the packet handlers to function pointers held in one shared table. Each
 * wrapper tests its pointer before the call, so an unset hook is skipped, and wrappers with a
 * result then answer 0, an empty text or false.
 */
#include "net/handlers/handler_shell_hooks.h"

HandlerShellHooks& TheHandlerShellHooks() {
    // Built on the first call and kept until the program ends; callers get a reference, so a hook
    // set through it is seen by every wrapper.
    static HandlerShellHooks hooks;
    return hooks;
}

void ShellSetWindowTitle(const char* text) {
    if (auto hook = TheHandlerShellHooks().setWindowTitle) {
        hook(text);
    }
}

void ShellSendSystemInfoIfDue() {
    if (auto hook = TheHandlerShellHooks().sendSystemInfoIfDue) {
        hook();
    }
}

int ShellTimeZoneBiasHours() {
    if (auto hook = TheHandlerShellHooks().timeZoneBiasHours) {
        return hook();
    }
    // A caller cannot tell this 0 from a hook that answers 0.
    return 0;
}

const char* ShellClientVersionText() {
    if (auto hook = TheHandlerShellHooks().clientVersionText) {
        return hook();
    }
    return "";
}

bool ShellTestInstallFlags(uint8_t mask) {
    if (auto hook = TheHandlerShellHooks().testInstallFlags) {
        return hook(mask);
    }
    return false;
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

void ShellBeginTargeting() {
    if (auto hook = TheHandlerShellHooks().beginTargeting) {
        hook();
    }
}

void ShellEndTargeting() {
    if (auto hook = TheHandlerShellHooks().endTargeting) {
        hook();
    }
}

bool ShellOpenUrlInBrowser(const char* url) {
    if (auto hook = TheHandlerShellHooks().openUrlInBrowser) {
        return hook(url);
    }
    return false;
}

void ShellSetWindowResizable(bool resizable) {
    if (auto hook = TheHandlerShellHooks().setWindowResizable) {
        hook(resizable);
    }
}
