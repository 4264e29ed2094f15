#include "ui/options_window_hooks.h"

#include "core/hook_tables.h"

OptionsWindowHooks& TheOptionsWindowHooks() {
    return HookTable<OptionsWindowHooks>();
}

void OptionsHuePicked(int32_t hue) {
    if (auto hook = TheOptionsWindowHooks().optionsHuePicked) {
        hook(hue);
    }
}

void OptionsScrollStep(int32_t id, Gump* bar) {
    if (auto hook = TheOptionsWindowHooks().optionsScrollStep) {
        hook(id, bar);
    }
}

void OptionsSetScrollFromBar(int32_t position, int32_t range, Gump* bar) {
    if (auto hook = TheOptionsWindowHooks().optionsSetScrollFromBar) {
        hook(position, range, bar);
    }
}
