#pragma once

#include <cstdint>

// Chat and speech services the start-up, the key path and the shutdown call.
void InitJournal();
void FreeJournal();
void CloseJournalLog();
void LoadFilterLists();
void CreateSpeechEntry();
void DeleteSpeechEntry();
// The speech line takes keys no focused window takes; true when it consumed the key.
bool SpeechEntryOnKeyDown(uint32_t virtualKey, uint32_t keyFlags);
void CreateMessagingConnection();
void DeleteMessagingConnection();
// Empty the messenger's message and address stores.
void ResetMessageStore();
void ResetAddressStore();
void SendHelpRequest();
void PollTranslationClient();
// The open-chat request 0xB5 with an empty name.
void SendOpenChatRequest();
