#include "world/ui_hooks.h"

WorldUiHooks& TheWorldUiHooks() {
    static WorldUiHooks hooks;
    return hooks;
}

void DestroyGump(Gump* gump) {
    if (auto hook = TheWorldUiHooks().destroyGump) {
        hook(gump);
    }
}

void ClearGumpOwnerIf(Gump* gump, const WorldObject* object) {
    if (auto hook = TheWorldUiHooks().clearGumpOwnerIf) {
        hook(gump, object);
    }
}

void DestroyGumpsOwnedBy(const WorldObject* object) {
    if (auto hook = TheWorldUiHooks().destroyGumpsOwnedBy) {
        hook(object);
    }
}

void UpdateOverheadGumpsAfterScroll() {
    if (auto hook = TheWorldUiHooks().updateOverheadGumps) {
        hook();
    }
}
