#include "net/view_hooks.h"

NetViewHooks& TheNetViewHooks() {
    static NetViewHooks hooks;
    return hooks;
}

void ViewDrawGameScreen() {
    if (auto hook = TheNetViewHooks().drawGameScreen) {
        hook();
    }
}
