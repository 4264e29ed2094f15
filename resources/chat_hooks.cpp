#include "resources/chat_hooks.h"

ResourcesChatHooks& TheResourcesChatHooks() {
    static ResourcesChatHooks hooks;
    return hooks;
}

void StartTranslationClient() {
    if (auto hook = TheResourcesChatHooks().startTranslationClient) {
        hook();
    }
}

void SetSpeechLanguage(const char* code) {
    if (auto hook = TheResourcesChatHooks().setSpeechLanguage) {
        hook(code);
    }
}

void ShutdownTranslationClient() {
    if (auto hook = TheResourcesChatHooks().shutdownTranslationClient) {
        hook();
    }
}
