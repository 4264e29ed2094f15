/*
 * Gives access to the hook table through which the menu bar is made.
 */
#include "ui/menu_bar_hooks.h"

#include "core/hook_tables.h"

MenuBarHooks& TheMenuBarHooks() {
    return HookTable<MenuBarHooks>();
}
