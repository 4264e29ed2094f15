#pragma once

// The client of the translation server, which the localisation starts, tells the language and
// stops. Chat fills these at start-up; an empty hook does nothing.
struct TranslationClientControl {
    // Starts the client when the "TranslationServer" setting is on.
    void (*startTranslationClient)() = nullptr;
    // The three-letter language code sent with speech and translation requests.
    void (*setSpeechLanguage)(const char* code) = nullptr;
    void (*shutdownTranslationClient)() = nullptr;
};
TranslationClientControl& TheTranslationClientControl();
