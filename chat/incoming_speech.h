#pragma once

#include "chat/obscenity_filter.h"

#include <cstdint>
#include <string>
#include <string_view>

// Speech the server sends, shown above its speaker or as a system line and written to the journal.

// Speech types by their low byte.
enum SpeechType : uint8_t {
    SpeechRegular = 0,
    SpeechBroadcast = 1,
    SpeechEmote = 2,
    SpeechSystem = 3,
    SpeechMessage = 4,
    SpeechHidden = 5,
    SpeechLabel = 6,
    SpeechReplacing = 7,
    SpeechWhisper = 8,
    SpeechYell = 9,
    // Only 8-bit speech has it: speech that stays above its speaker when newer speech comes.
    SpeechKept = 10,
};

// A UTF-16 system line without speaker, added to the journal.
void ShowUnicodeSystemMessage(int hue, int font, const char16_t* text, const char* language);
// One incoming line shown by its speech type; the graphic is not used.
void ShowIncomingSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                        const char* language, std::string_view name, const char16_t* text);
// One 8-bit line shown by its type: a broadcast as a system line, framed when it has no speaker;
// the graphic is not used.
void ShowAsciiSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                     const char* name, const char* text);
// Whether the serial is on the player's ignore list.
bool IsIgnored(uint32_t serial);
