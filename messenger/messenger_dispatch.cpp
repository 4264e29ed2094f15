/*
 * Carries out one line from the messaging service: the line is parsed into a command and a
 * payload, and a switch passes the payload to its handler. Handlers first bring the shared stores
 * and the messenger state up to date, then call the windows through a table of calls, and some
 * send a line back. A GM chat takes two steps: the request is noted in the state with a notice,
 * and the window opens only when the player accepts.
 */
#include "messenger/messenger_dispatch.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "display/system_lines.h"
#include "messenger/gm_chat_gump.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "messenger/messenger_window_calls.h"
#include "ui/yes_no_gump.h"

#include <optional>
#include <string>

namespace {

constexpr char NewMessageText[] = "You have a new message.";
constexpr char16_t GmChatRequestText[] = u"A GM is requesting a chat session.";
constexpr char16_t GmChatEndedText[] = u"The GM has ended this chat session.";
constexpr int32_t NoticeWidth = 150;
constexpr int32_t NoticeHeight = 100;
constexpr int SystemTextHue = 43;
constexpr int SystemTextFont = 3;

// What the plain question in place of the notice box runs when it is answered yes.
struct MessengerNotices {
    // There is one place for all questions, so a later notice replaces what an earlier, still open
    // one would run.
    void (*pendingAccept)() = nullptr;
};

// The notice box of the messenger windows, or a plain question in its place while they have none.
void ShowNotice(std::u16string_view text, int32_t x, int32_t y, bool withCancel, void (*accept)()) {
    if (TheMessengerWindowCalls().ShowNotice(text, x, y, NoticeWidth, NoticeHeight, withCancel, accept)) {
        return;
    }
    // The dialog takes a plain function pointer, which cannot carry accept along, so it is left
    // here for the handler to fetch.
    ContextObject<MessengerNotices>().pendingAccept = accept;
    void (*onYes)(Gump*) = nullptr;
    // Without an action the dialog gets a null handler, as for the notice that a chat has ended.
    if (accept != nullptr) {
        onYes = [](Gump* dialog) {
            dialog->Close();
            if (const auto pendingAccept = ContextObject<MessengerNotices>().pendingAccept) {
                pendingAccept();
            }
        };
    }
    // The dialog wants a NUL-terminated string, which a view does not promise.
    const std::u16string question(text);
    (new YesNoGump(question.c_str(), onYes))->Link(nullptr);
}

void AcceptGmChat() {
    OpenGmChat();
}

void OnGmChatEnded() {
    GmChatGump* chat = TheGmChatGump();
    if (chat == nullptr) {
        return;
    }
    // Centred on the chat window, whose place is read before it closes: with a left edge of 100
    // and a width of 400 the notice starts at 100 + 200 - 75 = 225.
    ShowNotice(GmChatEndedText, chat->Left() + chat->Width() / 2 - NoticeWidth / 2,
               chat->Top() + chat->Height() / 2 - NoticeHeight / 2, false, nullptr);
    chat->Close();
}

void OnGmChatRequest(std::u16string_view payload) {
    // A request during an open chat is dropped, so the stored session id and partner name are not
    // replaced under it.
    if (TheGmChatGump() != nullptr) {
        return;
    }
    const GmChatRequest request = ParseGmChatRequest(payload);
    MessengerState& state = Messenger();
    // Stored before the notice appears, because the answer comes at some later time and the
    // payload does not last until then.
    state.GmChatSessionId = request.sessionId;
    state.GmChatPartnerName = request.partnerName;
    ShowNotice(GmChatRequestText, 0, 0, true, AcceptGmChat);
}

void OnMessageList(std::u16string_view payload) {
    MessengerState& state = Messenger();
    MessageStore& store = TheMessageStore();
    // The new list replaces the old one, so the store is emptied before parsing.
    ResetMessageStore();
    const std::vector<MessengerCommand> commands = store.ParseMessageList(payload);
    // Parsing may ask for commands in return; they are sent in the order it gave them.
    for (const auto& [kind, argument] : commands) {
        GmsSendLine(kind, argument);
    }
    // Set before the refresh, so the windows are refreshed with the list already marked as
    // received.
    state.MessengerListState = MessengerListReceived;
    TheMessengerWindowCalls().RefreshMessengerWindows();
    if (store.CountUnread() > 0) {
        ShowSystemMessage(0, 3, NewMessageText);
    }
}

void OnMessageBody(std::u16string_view payload) {
    // A body is of use only to the inbox; when that has been closed in the meantime, the reply is
    // dropped.
    if (!TheMessengerWindowCalls().IsInboxOpen()) {
        return;
    }
    bool reloadList = false;
    // The two results are independent: the list can be requested again whether or not the body
    // found its message.
    const std::optional<size_t> index = TheMessageStore().AttachMessageBody(payload, reloadList);
    if (reloadList) {
        GmsSendLine(GmsRequestList, std::u16string_view{});
    }
    const MessengerState& state = Messenger();
    // The body completes something begun earlier, and the pending fields of the state say what to
    // do with it and where it was begun.
    if (index) {
        TheMessengerWindowCalls().RunPendingMessageAction(*index, state.PendingMessageAction,
                                                          state.PendingFromInbox, state.PendingFromReader);
    }
}

} // namespace

void HandleGmsLine(std::span<const uint8_t> bytes) {
    const std::optional<GmsLine> line = ParseGmsLine(bytes);
    if (!line) {
        return;
    }
    switch (line->command) {
    case GmsIncoming::Page:
        TheMessengerWindowCalls().ShowWebPage(line->payload);
        break;
    case GmsIncoming::PageFailed:
        TheMessengerWindowCalls().ShowPageFailed();
        break;
    case GmsIncoming::GmChatEnded:
        OnGmChatEnded();
        break;
    case GmsIncoming::GmChatRequest:
        OnGmChatRequest(line->payload);
        break;
    case GmsIncoming::GmChatText:
        // Chat text without an open window is dropped.
        if (GmChatGump* chat = TheGmChatGump()) {
            chat->AddReceivedLine(line->payload);
        }
        break;
    case GmsIncoming::FetchList:
        // Stays in this state until a message list arrives and OnMessageList sets the next one.
        Messenger().MessengerListState = MessengerWaitingForList;
        GmsSendLine(GmsRequestList, std::u16string_view{});
        break;
    case GmsIncoming::AddressList:
        // As with messages, the received list replaces the old entries instead of adding to them.
        ResetAddressStore();
        TheAddressStore().ParseAddressList(line->payload);
        break;
    case GmsIncoming::MessageList:
        OnMessageList(line->payload);
        break;
    case GmsIncoming::SystemText: {
        // Copied to gain the terminating NUL that the hook's text argument needs.
        const std::u16string text(SystemTextOf(line->payload));
        CallHook(&SystemLines::showWideSystemMessage, SystemTextHue, SystemTextFont, text.c_str());
        break;
    }
    case GmsIncoming::MessageBody:
        OnMessageBody(line->payload);
        break;
    }
}
