#include "ui/chat_hooks.h"

#include "core/hook_tables.h"

UiChatHooks& TheUiChatHooks() {
    return HookTable<UiChatHooks>();
}

void RedrawSpeechEntry() {
    if (auto hook = TheUiChatHooks().redrawSpeechEntry) {
        hook();
    }
}

void OfferLineForTranslation(TextListPanel* lines) {
    if (auto hook = TheUiChatHooks().offerLineForTranslation) {
        hook(lines);
    }
}
