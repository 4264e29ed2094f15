#include "world/ui_hooks.h"

#include "core/hook_tables.h"

WorldUiHooks& TheWorldUiHooks() {
    return HookTable<WorldUiHooks>();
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

bool BringObjectWindowToFront(WorldObject* object) {
    auto hook = TheWorldUiHooks().bringObjectWindowToFront;
    return hook != nullptr && hook(object);
}

Gump* OpenGumpForObject(WorldObject* object, int32_t gumpId) {
    auto hook = TheWorldUiHooks().openGumpById;
    return hook != nullptr ? hook(object, gumpId) : nullptr;
}

void UpdateOverheadGumpsAfterScroll() {
    if (auto hook = TheWorldUiHooks().updateOverheadGumps) {
        hook();
    }
}
