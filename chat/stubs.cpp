// Services of chat and speech whose own code is not written yet.
#include "chat/chat_hooks_install.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/filter_lists.h"
#include "chat/incoming_speech.h"
#include "chat/messenger_mail.h"
#include "chat/speech_services.h"
#include "chat/system_line_hooks.h"
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "display/chat_hooks.h"
#include "net/chat_hooks.h"
#include "resources/chat_hooks.h"
#include "settings/preference_hooks.h"
#include "ui/chat_hooks.h"
#include "world/chat_hooks.h"

#include <cstdio>
#include <string>

void InitJournal() {}
void SendMessengerMail(const MessengerMail& mail) {
    RecordStubCall("SendMessengerMail " + std::to_string(mail.editRecipient) +
                   std::to_string(mail.editSubject) + std::to_string(mail.editBody) + " <" +
                   NarrowedText(mail.address) + "> <" + NarrowedText(mail.name) + "> <" +
                   NarrowedText(mail.subject) + "> <" + NarrowedText(mail.body) + "> <" +
                   NarrowedText(mail.windowTitle) + "> <" + NarrowedText(mail.senderId) + ">");
}
void FreeJournal() {}
void CloseJournalLog() {}
void LoadFilterLists() {}
void CreateSpeechEntry() {}
void DeleteSpeechEntry() {}
bool SpeechEntryOnKeyDown(uint32_t virtualKey, uint32_t) {
    RecordStubCall("SpeechEntryOnKeyDown " + std::to_string(virtualKey));
    return false;
}
void SetSpeechEntryText(std::u16string_view text, int mode) {
    RecordStubCall("SetSpeechEntryText " + NarrowedText(text) + " " + std::to_string(mode));
}
void CreateMessagingConnection() {}
void DeleteMessagingConnection() {}
void ResetMessageStore() {
    RecordStubCall("ResetMessageStore");
}
void ResetAddressStore() {
    RecordStubCall("ResetAddressStore");
}
void SendHelpRequest() {
    RecordStubCall("SendHelpRequest");
}
void PollTranslationClient() {}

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

void ShowUnicodeSystemMessage(int hue, int font, const char16_t* text, const char* language) {
    RecordStubCall("ShowUnicodeSystemMessage " + std::to_string(hue) + " " + std::to_string(font) + " " +
                   NarrowedText(text != nullptr ? text : u"") + " " + (language != nullptr ? language : ""));
}
void ShowIncomingSpeech(uint32_t serial, uint16_t, uint8_t type, uint16_t, uint16_t, const char*,
                        std::string_view name, const char16_t* text) {
    RecordStubCall("ShowIncomingSpeech " + std::to_string(serial) + " " + std::to_string(type) + " " +
                   std::string(name) + ": " + NarrowedText(text != nullptr ? text : u""));
}
void SetOverheadTextSpeaker(std::string_view name, int kind) {
    RecordStubCall("SetOverheadTextSpeaker " + std::string(name) + " " + std::to_string(kind));
}
std::string FilterObscenityAnsi(std::string_view text) {
    RecordStubCall("FilterObscenityAnsi");
    return std::string(text);
}
std::set<uint32_t>& IgnoredSerialsStandIn() {
    static std::set<uint32_t> serials;
    return serials;
}
bool IsIgnored(uint32_t serial) {
    return IgnoredSerialsStandIn().contains(serial);
}

PacketStatus HandleUnicodeSpeechPacket(PacketReader&) {
    RecordStubCall("HandleUnicodeSpeechPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleChatPacket(PacketReader&) {
    RecordStubCall("HandleChatPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleChatTextPacket(PacketReader&) {
    RecordStubCall("HandleChatTextPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleGmPageDetails(PacketReader&) {
    RecordStubCall("HandleGmPageDetails");
    return PacketStatus::Handled;
}
PacketStatus HandleGmQueueCount(PacketReader&) {
    RecordStubCall("HandleGmQueueCount");
    return PacketStatus::Handled;
}

namespace {
namespace stub {

void PollMessagingConnection() {}
void ShowSystemMessage(int hue, int font, const char* text) {
    if (auto shown = TheSystemLineHooks().systemLineShown) {
        shown(text, static_cast<uint16_t>(hue), static_cast<uint16_t>(font));
    }
}
void StartTranslationClient() {
    RecordStubCall("StartTranslationClient");
}
void SetSpeechLanguage(const char* code) {
    RecordStubCall(std::string("SetSpeechLanguage ") + (code ? code : ""));
}
void ShutdownTranslationClient() {
    RecordStubCall("ShutdownTranslationClient");
}

} // namespace stub
} // namespace

void SendSpeechAsUnicode(const char* text, int length, int type) {
    RecordStubCall("SendSpeechAsUnicode " +
                   std::string(text != nullptr ? text : "", length > 0 ? length : 0) + " " +
                   std::to_string(type));
}
void SendUnicodeSpeech(const char16_t*, int, int) {
    RecordStubCall("SendUnicodeSpeech");
}
void SendOpenChatRequest() {
    RecordStubCall("SendOpenChatRequest");
}

namespace {

// Named apart from the settings floor's forwarding functions of the same services.
void MakeSafeFileNameStub(char*) {}
void ScramblePasswordStub(const char* text, char* out, size_t outSize) {
    std::snprintf(out, outSize, "%s", text);
}
void UnscramblePasswordStub(const char* text, char* out, size_t outSize) {
    std::snprintf(out, outSize, "%s", text);
}
void RedrawSpeechEntryStub() {}
Gump* ShowUnicodeTextAbove(StaticObject*, const char16_t*, uint16_t, uint16_t, const char*, int32_t) {
    RecordStubCall("ShowUnicodeOverheadText");
    return nullptr;
}

} // namespace

void InstallChatStubs() {
    TheDisplayChatHooks().showSystemMessage = stub::ShowSystemMessage;
    TheNetChatHooks().pollMessagingConnection = stub::PollMessagingConnection;
    ResourcesChatHooks& resources = TheResourcesChatHooks();
    resources.startTranslationClient = stub::StartTranslationClient;
    resources.setSpeechLanguage = stub::SetSpeechLanguage;
    resources.shutdownTranslationClient = stub::ShutdownTranslationClient;
    PreferenceHooks& preferences = ThePreferenceHooks();
    preferences.makeSafeFileName = MakeSafeFileNameStub;
    preferences.scramblePassword = ScramblePasswordStub;
    preferences.unscramblePassword = UnscramblePasswordStub;
    TheUiChatHooks().redrawSpeechEntry = RedrawSpeechEntryStub;
    TheWorldChatHooks().showUnicodeOverheadText = ShowUnicodeTextAbove;
}

std::vector<std::u16string>& ObscenityWords() {
    static std::vector<std::u16string> words;
    return words;
}
std::vector<IgnoreEntry>& IgnoreList() {
    static std::vector<IgnoreEntry> entries;
    return entries;
}
void SaveFilterList(FilterListKind which) {
    RecordStubCall("SaveFilterList " + std::to_string(static_cast<int32_t>(which)));
}
