// Services of chat and speech whose own code is not written yet.
#include "chat/chat_services.h"
#include "core/stub_trace.h"

#include <string>

void InitJournal() {}
void FreeJournal() {}
void CloseJournalLog() {}
void LoadFilterLists() {}
void CreateSpeechEntry() {}
void DeleteSpeechEntry() {}
bool SpeechEntryOnKeyDown(uint32_t virtualKey, uint32_t) {
    RecordStubCall("SpeechEntryOnKeyDown " + std::to_string(virtualKey));
    return false;
}
void CreateMessagingConnection() {}
void DeleteMessagingConnection() {}
void SendHelpRequest() {
    RecordStubCall("SendHelpRequest");
}
void PollTranslationClient() {}

#include "chat/chat_settings.h"
#include "chat/password_scramble.h"
#include "chat/safe_file_name.h"
#include "chat/speech_services.h"

#include <cstdio>

void FlushQueuedSpeech() {
    RecordStubCall("FlushQueuedSpeech");
}
void LoadSpeechKeywords() {}
bool IsPromptPending() {
    return false;
}
void CancelPendingPrompt() {}
void SpeechEntryOnChar(int) {}
void RefreshSpeechLineText(uint16_t, uint16_t) {}
void FreeMessengerWebPages() {}
void SetJournalLogFile(const char*) {}
void EnableTranslation() {}
void SetTranslationServerAddress(uint32_t) {}
void SetTranslationServerPort(uint16_t) {}
void SetTranslatorName(const char*) {}
void SetTranslationNfwMarker(const char*) {}
void SetTranslationGlossaries(const char*) {}
void SetTranslationDocumentType(const char*) {}
void MakeSafeFileName(char*) {}
void ScramblePassword(const char* text, char* out, size_t outSize) {
    std::snprintf(out, outSize, "%s", text);
}
void UnscramblePassword(const char* text, char* out, size_t outSize) {
    std::snprintf(out, outSize, "%s", text);
}

#include "chat/chat_packet_handlers.h"
#include "chat/messaging_connection.h"
#include "chat/system_message.h"

void HandleUnicodeSpeechPacket(const uint8_t*) {
    RecordStubCall("HandleUnicodeSpeechPacket");
}
void HandleChatPacket(const uint8_t*) {
    RecordStubCall("HandleChatPacket");
}
void HandleChatTextPacket(const uint8_t*) {
    RecordStubCall("HandleChatTextPacket");
}
void HandleGmPageDetails(const uint8_t*) {
    RecordStubCall("HandleGmPageDetails");
}
void HandleGmQueueCount(const uint8_t*) {
    RecordStubCall("HandleGmQueueCount");
}
void PollMessagingConnection() {}
void ShowSystemMessage(int, int, const char*) {}

#include "chat/speech_entry_redraw.h"

void RedrawSpeechEntry() {}

#include "chat/translation_client.h"

void StartTranslationClient() {
    RecordStubCall("StartTranslationClient");
}
void SetSpeechLanguage(const char* code) {
    RecordStubCall(std::string("SetSpeechLanguage ") + (code ? code : ""));
}
void ShutdownTranslationClient() {
    RecordStubCall("ShutdownTranslationClient");
}

void SendUnicodeSpeech(const char16_t*, int, int) {
    RecordStubCall("SendUnicodeSpeech");
}
void SendOpenChatRequest() {
    RecordStubCall("SendOpenChatRequest");
}

#include "chat/chat_hooks_install.h"
#include "world/chat_hooks.h"

namespace {

Gump* ShowUnicodeTextAbove(StaticObject*, const char16_t*, uint16_t, uint16_t, const char*, int32_t) {
    RecordStubCall("ShowUnicodeOverheadText");
    return nullptr;
}

} // namespace

void InstallChatStubs() {
    TheWorldChatHooks().showUnicodeOverheadText = ShowUnicodeTextAbove;
}
