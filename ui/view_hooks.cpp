/*
 * Hands out the table by reference, so assigned hooks stay set.
 */
#include "ui/view_hooks.h"

#include "core/hook_tables.h"

UiViewHooks& TheUiViewHooks() {
    return HookTable<UiViewHooks>();
}
