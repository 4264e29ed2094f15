/*
 * Gives callers the chat hook table that HookTable keeps.
 */
#include "ui/chat_hooks.h"

#include "core/hook_tables.h"

UiChatHooks& TheUiChatHooks() {
    return HookTable<UiChatHooks>();
}
