/*
 * Fetches the ChatWindows object that ContextObject holds, by reference.
 */
#include "chat/chat_windows.h"

#include "core/hook_tables.h"

ChatWindows& TheChatWindows() {
    return ContextObject<ChatWindows>();
}
