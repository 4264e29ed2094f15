#pragma once

#include <cstdint>
#include <string_view>

// Where incoming speech meets the translation client: in its automatic mode the client may take a
// line and show it itself once translated. Empty: every line is shown as it came.
struct SpeechTranslationHooks {
    // True when the client took the line: it shows it later above the speaker, in the translation's
    // own hue and the speech font rather than the line's.
    bool (*translateIncoming)(uint32_t speakerSerial, const char* language,
                              std::u16string_view text) = nullptr;
};
SpeechTranslationHooks& TheSpeechTranslationHooks();
