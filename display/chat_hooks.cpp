#include "display/chat_hooks.h"

#include "core/hook_tables.h"

DisplayChatHooks& TheDisplayChatHooks() {
    return HookTable<DisplayChatHooks>();
}

void ShowSystemMessage(int hue, int font, const char* text) {
    if (auto hook = TheDisplayChatHooks().showSystemMessage) {
        hook(hue, font, text);
    }
}
