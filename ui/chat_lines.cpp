/*
 * Gives callers the chat line table that HookTable keeps.
 */
#include "ui/chat_lines.h"

#include "core/hook_tables.h"

ChatLines& TheChatLines() {
    return HookTable<ChatLines>();
}
