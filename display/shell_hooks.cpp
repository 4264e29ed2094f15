#include "display/shell_hooks.h"

#include "core/hook_tables.h"

DisplayShellHooks& TheDisplayShellHooks() {
    return HookTable<DisplayShellHooks>();
}

bool ShellIsPlayerInWarMode() {
    if (auto hook = TheDisplayShellHooks().isPlayerInWarMode) {
        return hook();
    }
    return false;
}

void ShellResetMouseInput() {
    if (auto hook = TheDisplayShellHooks().resetMouseInput) {
        hook();
    }
}

int ShellGetCursorDirection(bool anywhere) {
    if (auto hook = TheDisplayShellHooks().getCursorDirection) {
        return hook(anywhere);
    }
    return -1;
}

bool ShellIsMouseNearViewCenter() {
    if (auto hook = TheDisplayShellHooks().isMouseNearViewCenter) {
        return hook();
    }
    return false;
}

void ShellMainWindowProc(const platform::Event& event) {
    if (auto hook = TheDisplayShellHooks().mainWindowProc) {
        hook(event);
    }
}

void ShellSendFullScreenToggle() {
    if (auto hook = TheDisplayShellHooks().sendFullScreenToggle) {
        hook();
    }
}

uint32_t ShellGetMouseDownObjectSerial() {
    if (auto hook = TheDisplayShellHooks().getMouseDownObjectSerial) {
        return hook();
    }
    return 0;
}
