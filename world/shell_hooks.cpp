#include "world/shell_hooks.h"

#include "core/hook_tables.h"

WorldShellHooks& TheWorldShellHooks() {
    return HookTable<WorldShellHooks>();
}

void RequestTargetedCommand(const char* text, int kind, int id) {
    if (auto hook = TheWorldShellHooks().beginTargetedCommand) {
        hook(text, kind, id);
    }
}

void CaptureMouseFor(Gump* gump) {
    if (auto hook = TheWorldShellHooks().setMouseCapture) {
        hook(gump);
    }
}
