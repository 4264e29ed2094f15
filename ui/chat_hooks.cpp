#include "ui/chat_hooks.h"

UiChatHooks& TheUiChatHooks() {
    static UiChatHooks hooks;
    return hooks;
}

void RedrawSpeechEntry() {
    if (auto hook = TheUiChatHooks().redrawSpeechEntry) {
        hook();
    }
}
