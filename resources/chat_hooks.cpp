#include "resources/chat_hooks.h"

#include "core/hook_tables.h"

ResourcesChatHooks& TheResourcesChatHooks() {
    return HookTable<ResourcesChatHooks>();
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
