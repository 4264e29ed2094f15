// Services of chat and speech whose own code is not written yet.
#include "chat/chat_hooks_install.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/messenger_mail.h"
#include "chat/speech_services.h"
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "net/chat_hooks.h"
#include "resources/chat_hooks.h"
#include "settings/preference_hooks.h"

#include <cstdio>
#include <string>

void SendMessengerMail(const MessengerMail& mail) {
    RecordStubCall("SendMessengerMail " + std::to_string(mail.editRecipient) +
                   std::to_string(mail.editSubject) + std::to_string(mail.editBody) + " <" +
                   NarrowedText(mail.address) + "> <" + NarrowedText(mail.name) + "> <" +
                   NarrowedText(mail.subject) + "> <" + NarrowedText(mail.body) + "> <" +
                   NarrowedText(mail.windowTitle) + "> <" + NarrowedText(mail.senderId) + ">");
}
void CreateMessagingConnection() {}
void DeleteMessagingConnection() {}
void ResetMessageStore() {
    RecordStubCall("ResetMessageStore");
}
void ResetAddressStore() {
    RecordStubCall("ResetAddressStore");
}
void PollTranslationClient() {}

void FreeMessengerWebPages() {}
void EnableTranslation() {}
void SetTranslationServerAddress(uint32_t) {}
void SetTranslationServerPort(uint16_t) {}
void SetTranslatorName(const char*) {}
void SetTranslationNfwMarker(const char*) {}
void SetTranslationGlossaries(const char*) {}
void SetTranslationDocumentType(const char*) {}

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

} // namespace

void InstallChatStubs() {
    TheNetChatHooks().pollMessagingConnection = stub::PollMessagingConnection;
    ResourcesChatHooks& resources = TheResourcesChatHooks();
    resources.startTranslationClient = stub::StartTranslationClient;
    resources.setSpeechLanguage = stub::SetSpeechLanguage;
    resources.shutdownTranslationClient = stub::ShutdownTranslationClient;
    PreferenceHooks& preferences = ThePreferenceHooks();
    preferences.makeSafeFileName = MakeSafeFileNameStub;
    preferences.scramblePassword = ScramblePasswordStub;
    preferences.unscramblePassword = UnscramblePasswordStub;
}
