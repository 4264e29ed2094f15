#pragma once

// The client of the translation server.
// Starts it when the "TranslationServer" setting is on.
void StartTranslationClient();
// The three-letter language code sent with speech and translation requests.
void SetSpeechLanguage(const char* code);
void ShutdownTranslationClient();
