/*
 * Hands out the options window's hook table by reference, for filling and calling.
 */
#include "ui/options_window_hooks.h"

#include "core/hook_tables.h"

OptionsWindowHooks& TheOptionsWindowHooks() {
    return HookTable<OptionsWindowHooks>();
}
