/*
 * Looks up the two hook tables, one per hook type, by reference.
 */
#include "chat/chat_window_hooks.h"

#include "chat/speech_translation.h"
#include "core/hook_tables.h"

ChatWindowHooks& TheChatWindowHooks() {
    return HookTable<ChatWindowHooks>();
}

SpeechTranslationHooks& TheSpeechTranslationHooks() {
    return HookTable<SpeechTranslationHooks>();
}
