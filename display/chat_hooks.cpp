/*
 * Gives access to the chat hook table and forwards system messages through it unchanged.
 */
#include "display/chat_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

DisplayChatHooks& TheDisplayChatHooks() {
    return HookTable<DisplayChatHooks>();
}

void ShowSystemMessage(int hue, int font, const char* text) {
    CallHook(&DisplayChatHooks::showSystemMessage, hue, font, text);
}
