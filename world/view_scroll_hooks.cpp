#include "world/view_scroll_hooks.h"

#include "core/hook_tables.h"

ViewScrollHooks& TheViewScrollHooks() {
    return HookTable<ViewScrollHooks>();
}

void ScrollView(int32_t dx, int32_t dy) {
    if (auto hook = TheViewScrollHooks().scrollView) {
        hook(dx, dy);
    }
}

void ShiftEffects(int32_t dx, int32_t dy) {
    if (auto hook = TheViewScrollHooks().shiftEffects) {
        hook(dx, dy);
    }
}

void ShiftWeather(int32_t dx, int32_t dy) {
    if (auto hook = TheViewScrollHooks().shiftWeather) {
        hook(dx, dy);
    }
}

void UpdateRoofClipHeight() {
    if (auto hook = TheViewScrollHooks().updateRoofClipHeight) {
        hook();
    }
}

bool IsViewFrozen() {
    auto hook = TheViewScrollHooks().isViewFrozen;
    return hook != nullptr && hook();
}
