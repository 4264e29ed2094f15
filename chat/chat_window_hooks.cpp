#include "chat/chat_window_hooks.h"

#include "chat/speech_translation.h"

ChatWindowHooks& TheChatWindowHooks() {
    static ChatWindowHooks hooks;
    return hooks;
}

SpeechTranslationHooks& TheSpeechTranslationHooks() {
    static SpeechTranslationHooks hooks;
    return hooks;
}
