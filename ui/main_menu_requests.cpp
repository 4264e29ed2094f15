/*
 * Gives access to the hook table that the login screens fill.
 */
#include "ui/main_menu_requests.h"

#include "core/hook_tables.h"

MainMenuRequests& TheMainMenuRequests() {
    return HookTable<MainMenuRequests>();
}
