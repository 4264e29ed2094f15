#include "ui/view_hooks.h"

#include "core/hook_tables.h"

UiViewHooks& TheUiViewHooks() {
    return HookTable<UiViewHooks>();
}

void ResetViewBackground() {
    if (auto hook = TheUiViewHooks().resetViewBackground) {
        hook();
    }
}

void TickViewAnimations() {
    if (auto hook = TheUiViewHooks().tickViewAnimations) {
        hook();
    }
}

std::vector<std::pair<uint32_t, Gump*>> MakeNamePlatesInView() {
    auto hook = TheUiViewHooks().makeNamePlatesInView;
    return hook != nullptr ? hook() : std::vector<std::pair<uint32_t, Gump*>>{};
}
