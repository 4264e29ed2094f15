/*
 * Returns the chat hook table by reference, so assigned hooks last.
 */
#include "world/chat_hooks.h"

#include "core/hook_tables.h"

WorldChatHooks& TheWorldChatHooks() {
    return HookTable<WorldChatHooks>();
}
