/*
 * Hands out one shared hook table through a single accessor.
 */
#include "net/chat_hooks.h"

#include "core/hook_tables.h"

NetChatHooks& TheNetChatHooks() {
    return HookTable<NetChatHooks>();
}
