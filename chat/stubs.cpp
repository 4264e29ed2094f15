// Services of chat and speech whose own code is not written yet.
#include "chat/chat_hooks_install.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/messenger_mail.h"
#include "chat/speech_services.h"
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "net/chat_hooks.h"
#include "resources/chat_hooks.h"

#include <cstdio>
#include <string>

// Leaves one trace entry in place of a mail. The three edit values run together without
// separators, so 1, 0 and 1 read "101"; each text field stands in its own angle brackets, which
// keeps empty ones visible.
void SendMessengerMail(const MessengerMail& mail) {
    RecordStubCall("SendMessengerMail " + std::to_string(mail.editRecipient) +
                   std::to_string(mail.editSubject) + std::to_string(mail.editBody) + " <" +
                   NarrowedText(mail.address) + "> <" + NarrowedText(mail.name) + "> <" +
                   NarrowedText(mail.subject) + "> <" + NarrowedText(mail.body) + "> <" +
                   NarrowedText(mail.windowTitle) + "> <" + NarrowedText(mail.senderId) + ">");
}

// Does nothing, so calling it repeatedly is harmless.
void FreeMessengerWebPages() {}

void InstallChatStubs() {}
