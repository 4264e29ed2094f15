#pragma once

#include "chat/chat_settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The client of a language-translation server on this computer. It connects only to 127.0.0.1 and
// starts no process: a translation server the user runs there answers on the configured port (28888
// unless the settings name another). Without one, every request answers -1 and callers show their
// text untranslated.

inline constexpr uint32_t LoopbackAddress = 127u << 24 | 1u;
inline constexpr uint16_t DefaultTranslationPort = 28888;
// An answer longer than this is cut: its text ends where the bytes do.
inline constexpr size_t TranslationAnswerLimit = 1024;
// One poll reads at most this much, so a server that never stops sending cannot hold the main loop;
// the rest waits for the next pass.
inline constexpr size_t TranslationBytesPerPoll = 16 * TranslationAnswerLimit;

// Called with the caller's prefix (or none) and the translated text. Callers capture what they need
// by handle (a serial, a weak window handle), never a raw pointer: the answer may come after the
// window or the object is gone.
using TranslationCallback =
    std::function<void(std::optional<std::u16string_view> prefix, std::u16string_view text)>;

// The settings (chat/chat_settings.h) are filled by the preferences reader before the client starts.
void StartTranslation();
// Connects to the server on the loopback address; false when none answers.
bool StartTranslationServer();
void SetTranslationSpeechLanguage(const char* code);
void PollTranslationClient();
void ShutdownTranslation();

// False for a missing or empty code and for one whose first two letters are the speech language's
// (no translation needed); otherwise the code is the source of the next request.
bool SetTranslationSourceLanguage(const char* code);
// The request id (1, 2, 3, ...) or -1 when nothing was sent.
int32_t RequestTranslation(std::optional<std::u16string_view> prefix, std::u16string_view text,
                           TranslationCallback callback);
// Lines are offered as they arrive (automatic) or when the player clicks them.
bool TranslationIsAutomatic();
bool TranslationIsOnClick();
size_t PendingTranslationCount();

// One request as it travels, little-endian: id, source word, target word, UTF-16 text and its NUL.
std::vector<uint8_t> EncodeTranslationRequest(int32_t id, const char* source, const char* target,
                                              std::u16string_view text);
// A language word: the code's third letter in bits 16-23, the language's numeric id in the low byte.
uint32_t TranslationLanguageWord(const char* code);

// A fresh client, as at program start (tests).
void ResetTranslationClient();
