// Services of chat and speech whose own code is not written yet.
#include "chat/chat_hooks_install.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/messenger_services.h"
#include "chat/speech_services.h"
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "net/chat_hooks.h"
#include "resources/chat_hooks.h"

#include <cstdio>
#include <string>

void CreateMessagingConnection() {}
void DeleteMessagingConnection() {}
void ResetMessageStore() {
    RecordStubCall("ResetMessageStore");
}
void ResetAddressStore() {
    RecordStubCall("ResetAddressStore");
}

MessageStore& TheMessageStore() {
    static MessageStore store;
    return store;
}
AddressStore& TheAddressStore() {
    static AddressStore store;
    return store;
}
bool GmsQueueLine(std::u16string_view) {
    return false;
}
bool GmsConnectionOpen() {
    return false;
}
std::u16string MessengerMailDomain() {
    return u"localhost";
}
std::u16string MessengerWebHost() {
    return u"localhost";
}

namespace {
namespace stub {

void PollMessagingConnection() {}

} // namespace stub
} // namespace

void InstallChatStubs() {
    TheNetChatHooks().pollMessagingConnection = stub::PollMessagingConnection;
}
