#pragma once

// The client of the translation server, which the localisation starts and stops. Chat fills these
// at start-up; an empty hook does nothing.
struct ResourcesChatHooks {
    void (*startTranslationClient)() = nullptr;
    void (*setSpeechLanguage)(const char* code) = nullptr;
    void (*shutdownTranslationClient)() = nullptr;
};
ResourcesChatHooks& TheResourcesChatHooks();

// Starts the client when the "TranslationServer" setting is on.
void StartTranslationClient();
// The three-letter language code sent with speech and translation requests.
void SetSpeechLanguage(const char* code);
void ShutdownTranslationClient();
