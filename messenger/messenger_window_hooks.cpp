/*
 * Gives access to the messenger window hooks held by HookTable.
 */
#include "messenger/messenger_window_hooks.h"

#include "core/hook_tables.h"

MessengerWindowHooks& TheMessengerWindowHooks() {
    return HookTable<MessengerWindowHooks>();
}
