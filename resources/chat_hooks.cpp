/*
 * Gives access to the chat hook table kept by HookTable.
 */
#include "resources/chat_hooks.h"

#include "core/hook_tables.h"

ResourcesChatHooks& TheResourcesChatHooks() {
    return HookTable<ResourcesChatHooks>();
}
