#include "net/view_hooks.h"

#include "core/hook_tables.h"

NetViewHooks& TheNetViewHooks() {
    return HookTable<NetViewHooks>();
}

void ViewDrawGameScreen() {
    if (auto hook = TheNetViewHooks().drawGameScreen) {
        hook();
    }
}
