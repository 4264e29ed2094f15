#include "world/container_window_hooks.h"

#include "core/hook_tables.h"

ContainerWindowHooks& TheContainerWindowHooks() {
    return HookTable<ContainerWindowHooks>();
}

bool IsSpellbookWindow(const Gump* window) {
    auto hook = TheContainerWindowHooks().isSpellbookWindow;
    return hook != nullptr && hook(window);
}

bool IsBulletinBoardWindow(const Gump* window) {
    auto hook = TheContainerWindowHooks().isBulletinBoardWindow;
    return hook != nullptr && hook(window);
}

bool IsContainerWindow(const Gump* window) {
    auto hook = TheContainerWindowHooks().isContainerWindow;
    return hook != nullptr && hook(window);
}

void PlaceItemInContainerWindow(Gump* window, DynamicObject* item) {
    if (auto hook = TheContainerWindowHooks().placeItemInContainerWindow) {
        hook(window, item);
    }
}

void RebuildSpellbookWindow(Gump* window) {
    if (auto hook = TheContainerWindowHooks().rebuildSpellbookWindow) {
        hook(window);
    }
}

void InvalidateItemInContainerWindows(const Container* container, const DynamicObject* item) {
    if (auto hook = TheContainerWindowHooks().invalidateItemInContainerWindows) {
        hook(container, item);
    }
}

void DestroyContainerWindow(Gump* window) {
    if (auto hook = TheContainerWindowHooks().destroyContainerWindow) {
        hook(window);
    }
}
