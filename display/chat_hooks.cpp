#include "display/chat_hooks.h"

DisplayChatHooks& TheDisplayChatHooks() {
    static DisplayChatHooks hooks;
    return hooks;
}

void ShowSystemMessage(int hue, int font, const char* text) {
    if (auto hook = TheDisplayChatHooks().showSystemMessage) {
        hook(hue, font, text);
    }
}
