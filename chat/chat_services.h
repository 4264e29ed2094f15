#pragma once

#include <cstdint>
#include <string_view>

// Chat and speech services the start-up, the key path and the shutdown call.
void InitJournal();
void FreeJournal();
void CloseJournalLog();
void LoadFilterLists();
void CreateSpeechEntry();
void DeleteSpeechEntry();
// The speech line takes keys no focused window takes; true when it consumed the key.
bool SpeechEntryOnKeyDown(uint32_t virtualKey, uint32_t keyFlags);
bool IsSpeechEntryIdle();
// The speech line starts over with the text in the speech mode (11: party) and is drawn again; the
// next typed character is not swallowed.
void SetSpeechEntryText(std::u16string_view text, int mode);
void SendHelpRequest();
void PollTranslationClient();
// The open-chat request 0xB5 with an empty name.
void SendOpenChatRequest();
