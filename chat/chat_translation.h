#pragma once

#include <cstdint>
#include <string_view>

class TextListPanel;

// Where speech and chat lines meet the translation client.

// Automatic mode: a chat user line handed to the client, shown in the chat text once translated.
// False when the client did not take it (the caller shows it as it came).
bool TranslateChatLine(const char* language, std::u16string_view name, std::u16string_view text);
// On-click mode: the chat line under the pointer offered for translation.
void OfferChatLineForTranslation(TextListPanel* chatText);
// On-click mode: a clicked overhead text offered for translation; shown above the speaker when the
// answer comes and the speaker is still there.
void OfferOverheadTextForTranslation(uint32_t speakerSerial, const char* language, std::u16string_view text);
// Automatic mode: a speech line handed to the client. True when the client took it: it shows it later
// above the speaker, in the translation's own hue and the speech font rather than the line's.
bool TranslateIncomingSpeech(uint32_t speakerSerial, const char* language, std::u16string_view text);
