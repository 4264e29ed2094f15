#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

// What the speech packets ask of chat: lines of the journal, the speaker named for the journal, the
// obscenity filter and the ignore list.

// A UTF-16 system line without speaker, added to the journal.
void ShowUnicodeSystemMessage(int hue, int font, const char16_t* text, const char* language);
// A UTF-16 line shown by speech type, as from the serial's object (0: without speaker).
void ShowIncomingSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                        const char* language, std::string_view name, const char16_t* text);
// The name (kind 2 speech, 3 label) the next overhead text writes into the journal.
void SetOverheadTextSpeaker(std::string_view name, int kind);
// Obscene words of the text replaced.
std::string FilterObscenityAnsi(std::string_view text);
// Whether the serial is on the player's ignore list.
bool IsIgnored(uint32_t serial);
// The serials the ignore list holds while the list itself is not built; tests fill it.
std::set<uint32_t>& IgnoredSerialsStandIn();
