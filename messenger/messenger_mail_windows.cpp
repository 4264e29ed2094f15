/*
 * Runs the messenger's mail windows: the inbox, the read window and the compose windows for
 * replies and pre-filled mails. Inbox, reader and compose window each have one weak slot, and a
 * new window closes the slot's previous holder before taking it. Commands arrive in OnCommand,
 * which opens a window, sends a messenger command or asks through a box whose answer comes to
 * OnDialogResult. Messages and addresses are named by store index, so an index is checked again
 * when an action runs. An action on a message without its body waits for RunPendingMessageAction.
 */
#include "core/call_hook.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_list_controls.h"
#include "messenger/messenger_mail_text.h"
#include "messenger/messenger_open_windows.h"
#include "messenger/messenger_outbox.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "messenger/messenger_windows.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "ui/menu_bar_clearance.h"
#include "world/sound_requests.h"

#include <string>

namespace {

constexpr char16_t DeleteOne[] = u"Are you sure you want to delete this message?";
constexpr char16_t DeleteSeveral[] = u"Are you sure you want to delete these messages?";
constexpr char16_t DeleteCardOf[] = u"This will permanently delete the greeting card you gave ";
constexpr char16_t DeleteCards[] = u"This will permanently delete all of these greeting cards";
constexpr char16_t AreYouSure[] = u". Are you sure you want to do this?";
constexpr char16_t DiscardMail[] = u"You have not sent this message. Are you sure you want to discard it?";
constexpr char16_t NotSent[] =
    u"This message could not be sent: it is too long, or the messenger is not connected.";
constexpr char16_t RecipientPlaceholder[] = u"[Click here to select recipient.]";
constexpr char16_t SubjectPlaceholder[] = u"[Enter message subject here.]";
// New messages start with the form ending in a newline, pre-filled mails with the short one.
// BodyChanged compares against both, so these texts must match what the windows put into the body
// view.
constexpr char16_t BodyPlaceholder[] = u"[Enter message body here.]\n";
constexpr char16_t BodyPlaceholderShort[] = u"[Enter message body here.]";
constexpr int32_t OpenSound = 81;
constexpr int32_t ComposeMinimumWidth = 450, ComposeMinimumHeight = 300;
constexpr int32_t BoxWidth = 260, BoxHeight = 190;

Weak<Gump>& InboxSlot() {
    return TheMessengerOpenWindows().inbox;
}
Weak<Gump>& ReadSlot() {
    return TheMessengerOpenWindows().readMessage;
}
Weak<Gump>& ComposeSlot() {
    return TheMessengerOpenWindows().compose;
}

// Gives null for an empty slot and also for a window that is closed but not yet destroyed. The
// cast is unchecked, so a slot may only be given windows of its own type, as the constructors
// below do.
template <class T> T* Open(Weak<Gump>& slot) {
    Gump* gump = slot.Get();
    return gump != nullptr && !gump->IsClosed() ? static_cast<T*>(gump) : nullptr;
}

// Empties the slot only while it still holds this window. A replaced window may be destroyed after
// its successor took the slot, and must not wipe the successor's entry.
void ClearSlot(Weak<Gump>& slot, const Gump* window) {
    if (slot.Get() == window) {
        slot = nullptr;
    }
}

std::u16string Decimal(int64_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// Rejects -1, which the windows use for no message, and anything at or past the count.
bool ValidMessage(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < TheMessageStore().Count();
}

void CloseIfOpen(Gump* window) {
    if (window != nullptr) {
        window->Close();
    }
}

void RelayoutIfOpen(MessengerGump* window) {
    if (window != nullptr) {
        window->Relayout(0, 0);
    }
}

// The index must be valid, as it is not checked here. The local state changes without waiting for
// an answer; the command carries the id and the state, so id 4711 goes out as "4711 1".
void MarkRead(size_t index) {
    TheMessageStore().SetReadState(index, 1);
    SendMessengerCommand(GmsMarkRead, Decimal(TheMessageStore().At(index).id) + u" 1");
}

// Deletes the greeting card of the message at index (the first address entry with its sender's
// address), then the message itself.
void DeleteCardOfMessage(size_t index) {
    MessageStore& messages = TheMessageStore();
    AddressStore& addresses = TheAddressStore();
    if (index >= messages.Count()) {
        return;
    }
    const std::u16string from = messages.At(index).fromAddress;
    for (size_t j = 0; j < addresses.Count(); ++j) {
        if (addresses.At(j).address == from) {
            // The command is built from the entry, so it goes out before the entry is deleted. The
            // loop ends right after, and further entries with the same address stay.
            SendMessengerCommand(GmsDeleteCard, MessengerAddressLine(addresses.At(j)));
            addresses.Delete(j);
            break;
        }
    }
    // Runs even when no address entry matched. No command goes out for the message itself; both
    // callers request the list anew afterwards.
    messages.Delete(index);
    RefreshMessengerWindows();
}

void DeleteMessageAt(size_t index) {
    MessageStore& messages = TheMessageStore();
    if (index >= messages.Count()) {
        return;
    }
    // The id must be read before the deletion, since afterwards the index names another message or
    // none.
    SendMessengerCommand(GmsDeleteMessage, Decimal(messages.At(index).id));
    messages.Delete(index);
    RefreshMessengerWindows();
}

// Centres the box in its owner: in a window of 480 by 360 it stands at 240 - 130 = 110 across and
// 180 - 95 = 85 down.
void OpenBox(MessengerGump* owner, int32_t action, const std::u16string& text) {
    new MessengerNoticeBox(owner, owner->Width() / 2 - BoxWidth / 2, owner->Height() / 2 - BoxHeight / 2,
                           BoxWidth, BoxHeight, action, text, 0);
}

// Reply (7), forward (10) or read (49) the message at index for the window: at once when its body
// is loaded, else once the service sent it.
void ActOnMessage(MessengerGump* window, int32_t action, int32_t index, bool fromInbox) {
    if (!ValidMessage(index)) {
        return;
    }
    const MessengerMessage& message = TheMessageStore().At(static_cast<size_t>(index));
    if (!message.bodyLoaded) {
        // Notes the action and which window asked, then requests the body. Both windows share one
        // set of pending fields, so a later request replaces an earlier one.
        MessengerState& pending = Messenger();
        pending.PendingFromInbox = fromInbox;
        pending.PendingFromReader = !fromInbox;
        pending.PendingMessageAction = action;
        SendMessengerCommand(GmsRequestBody, Decimal(message.id));
        return;
    }
    const int32_t w = window->Width(), h = window->Height();
    if (action == 49) {
        new ReadMessageGump(window, 0, 0, w, h, index);
    } else if (action == 7) {
        // The last three arguments are the address entry, the message replied to and the message
        // forwarded; -1 leaves one out.
        new ReplyMessageGump(window, 5, 5, w, h, -1, index, -1);
    } else if (action == 10) {
        new ReplyMessageGump(window, 5, 5, w, h, -1, -1, index);
    }
}

// Text passed as given came with the message or mail and is kept through KeepText; otherwise the
// text is a placeholder or begins with one.
HtmlView* MakeView(MessengerGump* window, int32_t id, uint32_t style, std::u16string_view text, bool given) {
    auto* view = new HtmlView(window, id, style, true, true);
    view->SetText(text, MessengerGump::TextColour);
    if (given) {
        view->KeepText();
    }
    return view;
}

} // namespace

MessengerInboxGump* InboxWindow() {
    return Open<MessengerInboxGump>(InboxSlot());
}
ReadMessageGump* ReadWindow() {
    return Open<ReadMessageGump>(ReadSlot());
}
MessengerComposeGump* ComposeWindow() {
    return Open<MessengerComposeGump>(ComposeSlot());
}

// The next sibling is read after the relayout, so a Relayout must leave its own window in the
// list.
void RefreshMessengerWindows() {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* window = gump_cast<MessengerGump>(gump); window != nullptr && !gump->IsClosed()) {
            window->Relayout(0, 0);
        }
    }
}

// Carries on what ActOnMessage put off. The asking window may have closed meanwhile or the message
// may be gone, and either drops the action. Reading is accepted from the inbox only, reply and
// forward from both windows.
void RunPendingMessageAction(size_t index, int action, bool fromInbox, bool fromReader) {
    MessengerGump* owner = nullptr;
    if (fromInbox) {
        owner = InboxWindow();
    } else if (fromReader && (action == 7 || action == 10)) {
        owner = ReadWindow();
    }
    if (owner == nullptr || !ValidMessage(static_cast<int32_t>(index))) {
        return;
    }
    const int32_t w = owner->Width(), h = owner->Height();
    const auto i = static_cast<int32_t>(index);
    if (action == 49 && fromInbox) {
        new ReadMessageGump(owner, 0, 0, w, h, i);
    } else if (action == 7) {
        new ReplyMessageGump(owner, 0, 0, w, h, -1, i, -1);
    } else if (action == 10) {
        new ReplyMessageGump(owner, 0, 0, w, h, -1, -1, i);
    }
}

void OpenMessengerInboxWindow() {
    // The list is requested whether the inbox is already open or about to be made.
    SendMessengerCommand(GmsRequestList, u"");
    if (MessengerInboxGump* inbox = InboxWindow()) {
        inbox->Restore();
        inbox->BringToFront(false);
        return;
    }
    const SavedWindowGeometry& saved = TheDesktopLayout().messengerInbox;
    // Without a remembered place the window opens at a default one. The minimised state is applied
    // after construction, as the constructor takes only the bounds.
    if (!saved.Remembered()) {
        new MessengerInboxGump(40, 40, 480, 360);
        return;
    }
    auto* inbox = new MessengerInboxGump(saved.x, saved.y, saved.width, saved.height);
    if (saved.minimised) {
        inbox->Minimize();
    }
}

void SendMessengerMail(const MessengerMail& mail) {
    // With an inbox open the mail window takes the inbox's size; otherwise it opens with the least
    // size a compose window allows.
    MessengerInboxGump* inbox = InboxWindow();
    if (inbox != nullptr) {
        new SendMessageGump(inbox, 0, 0, inbox->Width(), inbox->Height(), mail);
        return;
    }
    new SendMessageGump(nullptr, 40, 40, ComposeMinimumWidth, ComposeMinimumHeight, mail);
}

// The message window.

MessengerInboxGump::MessengerInboxGump(int32_t x, int32_t y, int32_t width, int32_t height)
    : MessengerGump(0) {
    SetTypeName("messenger inbox gump");
    // The old inbox must be closed before the slot changes hands, because InboxWindow looks in the
    // slot and would then return the window being built.
    CloseIfOpen(InboxWindow());
    InboxSlot() = this;
    AddKind(GumpKind::MessengerInbox);
    // Drops an action still waiting for a body, so that it cannot run in the new inbox.
    Messenger().ClearPendingMessageAction();
    SetTitle(u"Messages", false);
    list_ = new MessageListControl(this);
    listControl = list_;
    // The control ids are the numbers OnCommand switches on. UpdateButtonStates uses controls 7,
    // 8, 9, 10 and 12 without a null check, so they must exist before it first runs.
    CreateStandardControl(1, 0);
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    CreateStandardControl(12, 1);
    CreateStandardControl(7, 6);
    CreateStandardControl(9, 7);
    CreateStandardControl(10, 8);
    CreateStandardControl(8, 9);
    CreateStandardControl(13, 5);
    SetMinimumSize(400, 300);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(nullptr);
    CallHook(&SoundRequests::playSound, OpenSound, 0, 0, 0, 0, 0);
}

MessengerInboxGump::~MessengerInboxGump() {
    ClearSlot(InboxSlot(), this);
}

void MessengerInboxGump::OnClosing() {
    // The slot is emptied first, so that the compose window closing below finds no inbox to lay
    // out again.
    ClearSlot(InboxSlot(), this);
    Messenger().ClearPendingMessageAction();
    CloseIfOpen(ComposeWindow());
    CloseIfOpen(ReadWindow());
    CloseIfOpen(AddressBookWindow());
    CloseIfOpen(AddressPickerWindow());
    SendMessengerCommand(GmsCloseInbox, u"");
}

// The list's selection can outlast its message, so an index the store no longer has counts as no
// selection.
int32_t MessengerInboxGump::Selection() const {
    const int32_t first = list_->SelectionFirst();
    return ValidMessage(first) ? first : -1;
}

void MessengerInboxGump::OnCommand(int32_t id) {
    const int32_t selection = Selection();
    const bool several = list_->SelectionFirst() != list_->SelectionLast();
    switch (id) {
    case 7:
    case 10:
    case 49:
        // With nothing selected the index is -1 and ActOnMessage does nothing.
        ActOnMessage(this, id, selection, true);
        return;
    case 12:
        new ReplyMessageGump(this, 5, 5, Width(), Height(), -1, -1, -1);
        return;
    case 13:
        new MessengerAddressBookGump(this, Width() / 4, Height() / 4, Width() / 2, Height() / 2);
        return;
    case 8:
        if (selection >= 0) {
            // Nothing is deleted yet: the box carries the action that OnDialogResult switches on.
            // A range whose first and last differ gets the plural question and action.
            OpenBox(this, several ? DeleteMessagesAction : DeleteMessageAction,
                    several ? DeleteSeveral : DeleteOne);
        }
        return;
    case 9:
        if (selection >= 0) {
            const std::u16string text =
                several ? std::u16string(DeleteCards) + AreYouSure
                        : DeleteCardOf + TheMessageStore().At(static_cast<size_t>(selection)).fromName +
                              AreYouSure;
            OpenBox(this, several ? DeleteCardsAction : DeleteCardAction, text);
        }
        return;
    default:
        return;
    }
}

void MessengerInboxGump::DeleteCardsOf(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        // Deletes at first in each pass, because the following messages move down one place. For
        // the range 2 to 4 the loop runs three times on index 2 and takes what stood at 2, 3 and
        // 4.
        DeleteCardOfMessage(static_cast<size_t>(first));
    }
    // One request after the whole range, not one for each card.
    SendMessengerCommand(GmsRequestList, u"");
}

bool MessengerInboxGump::OnDialogResult(int32_t action, int32_t, int32_t) {
    // Both ends are read before anything is deleted, because each deletion refreshes the windows.
    // The maximum keeps last from falling below selection, so at least one message is handled.
    const int32_t selection = Selection();
    const int32_t last = std::max(list_->SelectionLast(), selection);
    if (selection >= 0) {
        switch (action) {
        case DeleteMessageAction:
            DeleteMessageAt(static_cast<size_t>(selection));
            break;
        case DeleteMessagesAction:
            for (int32_t i = selection; i <= last; ++i) {
                // The index stays the same in each pass for the reason given in DeleteCardsOf.
                DeleteMessageAt(static_cast<size_t>(selection));
            }
            break;
        case DeleteCardAction:
            DeleteCardsOf(selection, selection);
            break;
        case DeleteCardsAction:
            DeleteCardsOf(selection, last);
            break;
        default:
            break;
        }
    }
    Relayout(0, 0);
    return true;
}

void MessengerInboxGump::UpdateButtonStates() {
    // A new compose window would close the one already open, so reply, forward and new message are
    // disabled while one exists. The two delete buttons need only a selection.
    const bool composing = ComposeWindow() != nullptr;
    const bool selected = Selection() >= 0;
    Control(7)->SetDisabled(composing || !selected);
    Control(10)->SetDisabled(composing || !selected);
    Control(8)->SetDisabled(!selected);
    Control(9)->SetDisabled(!selected);
    Control(12)->SetDisabled(composing);
}

// The read window.

ReadMessageGump::ReadMessageGump(Gump*, int32_t x, int32_t y, int32_t width, int32_t height, int32_t index)
    : MessengerGump(0), index_(index) {
    SetTypeName("read message gump");
    CloseIfOpen(ReadWindow());
    ReadSlot() = this;
    // Drops a reply or forward for which the previous read window still awaited a body. A request
    // made by the inbox is left alone.
    Messenger().PendingFromReader = false;
    SetTitle(u"Read Message", false);
    showTo = showFrom = showDate = showSubject = true;
    bool addressed = false;
    if (ValidMessage(index)) {
        const MessengerMessage& message = TheMessageStore().At(static_cast<size_t>(index));
        // A message without a recipient name shows the player's account name instead, and its body
        // gets a different style.
        addressed = !message.toName.empty();
        toText = addressed ? message.toName : MessengerSenderText(true);
        fromText = message.fromName;
        dateText = message.dateText;
        subjectText = message.subject;
        bodyView = MakeView(this, 0, addressed ? 66 : 2, message.body, true);
    }
    CreateStandardControl(1, 0);
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    CreateStandardControl(7, 1);
    CreateStandardControl(10, 3);
    CreateStandardControl(8, 4);
    CreateStandardControl(9, 5);
    SetMinimumSize(ComposeMinimumWidth, ComposeMinimumHeight);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(nullptr);
    // Opened at the screen's corner, the title row would lie under the menu bar.
    PlaceBelowMenuBar(*this);
    // Comes after Link, since RefreshMessengerWindows walks the window list and should reach this
    // window as well.
    if (ValidMessage(index)) {
        MarkRead(static_cast<size_t>(index));
        RefreshMessengerWindows();
    }
}

ReadMessageGump::~ReadMessageGump() {
    ClearSlot(ReadSlot(), this);
}

void ReadMessageGump::OnClosing() {
    ClearSlot(ReadSlot(), this);
    Messenger().PendingFromReader = false;
}

void ReadMessageGump::OnCommand(int32_t id) {
    switch (id) {
    case 7:
    case 10:
        // Passing false names the reader as the asker, so an action put off for the body later
        // opens from this window.
        ActOnMessage(this, id, index_, false);
        return;
    case 8:
        OpenBox(this, DeleteMessageAction, DeleteOne);
        return;
    case 9:
        if (ValidMessage(index_)) {
            OpenBox(this, DeleteCardAction,
                    DeleteCardOf + TheMessageStore().At(static_cast<size_t>(index_)).fromName + AreYouSure);
        }
        return;
    default:
        return;
    }
}

bool ReadMessageGump::OnDialogResult(int32_t action, int32_t, int32_t) {
    if (action != DeleteMessageAction && action != DeleteCardAction) {
        return true;
    }
    // The message may have gone while the box was open. Then nothing is deleted, but the window
    // still closes.
    if (ValidMessage(index_)) {
        if (action == DeleteMessageAction) {
            DeleteMessageAt(static_cast<size_t>(index_));
        } else {
            DeleteCardOfMessage(static_cast<size_t>(index_));
            SendMessengerCommand(GmsRequestList, u"");
        }
    }
    RelayoutIfOpen(InboxWindow());
    Close();
    // False goes with a window that has just closed itself, here and in MessengerComposeGump; true
    // goes with one that stays.
    return false;
}

void ReadMessageGump::UpdateButtonStates() {
    const bool composing = ComposeWindow() != nullptr;
    Control(7)->SetDisabled(composing);
    Control(10)->SetDisabled(composing);
}

// What both compose windows share.

MessengerComposeGump::MessengerComposeGump() : MessengerGump(0) {
    // Done in the shared base, so a reply and a pre-filled mail replace each other too. The slot
    // is taken before the derived constructor runs, which lets the other windows see that a mail
    // is being written.
    CloseIfOpen(ComposeWindow());
    ComposeSlot() = this;
}

MessengerComposeGump::~MessengerComposeGump() {
    ClearSlot(ComposeSlot(), this);
}

void MessengerComposeGump::OnClosing() {
    // The slot has to be empty before the relayouts below: UpdateButtonStates of the inbox and the
    // reader asks ComposeWindow, and would keep reply and forward disabled if it still found this
    // window.
    ClearSlot(ComposeSlot(), this);
    CloseIfOpen(AddressPickerWindow());
    RelayoutIfOpen(InboxWindow());
    RelayoutIfOpen(ReadWindow());
    RelayoutIfOpen(AddressBookWindow());
}

Gump* MessengerComposeGump::CompanionWindow() const {
    return AddressPickerWindow();
}

// Only the placeholders count as unchanged, so a body the player has emptied counts as changed. A
// missing view gives false, which lets callers use bodyView once this returned true.
bool MessengerComposeGump::BodyChanged() const {
    if (bodyView == nullptr) {
        return false;
    }
    const std::u16string text = bodyView->Text();
    return text != BodyPlaceholder && text != BodyPlaceholderShort;
}

std::u16string MessengerComposeGump::SenderText() const {
    // Mail to a system entry is signed with the account name whatever senderFromAccount_ says. The
    // sender can thus change with the recipient, which is why ShowRecipient sets both.
    bool fromAccount = senderFromAccount_;
    if (recipientIndex_ >= 0 && static_cast<size_t>(recipientIndex_) < TheAddressStore().Count()) {
        fromAccount = fromAccount || TheAddressStore().At(static_cast<size_t>(recipientIndex_)).systemEntry;
    }
    return MessengerSenderText(fromAccount);
}

// Needs recipientIndex_ set first, and recipientView too where the window has one: without a view
// the text goes to toText instead.
void MessengerComposeGump::ShowRecipient() {
    fromText = SenderText();
    std::u16string text = RecipientPlaceholder;
    if (recipientIndex_ >= 0 && static_cast<size_t>(recipientIndex_) < TheAddressStore().Count()) {
        text = MessengerRecipientText(TheAddressStore().At(static_cast<size_t>(recipientIndex_)));
    }
    if (recipientView != nullptr) {
        recipientView->SetText(text, MessengerGump::TextColour);
    } else {
        toText = text;
    }
}

// An empty result means the mail is not ready, for want of a valid address entry or a written
// body. The send command then does nothing.
std::u16string MessengerComposeGump::MailToEntry(bool dummyDescription) const {
    if (recipientIndex_ < 0 || static_cast<size_t>(recipientIndex_) >= TheAddressStore().Count() ||
        !BodyChanged()) {
        return {};
    }
    const MessengerAddress& entry = TheAddressStore().At(static_cast<size_t>(recipientIndex_));
    MailText mail;
    mail.toAddress = entry.address;
    mail.toName = entry.name;
    mail.toDescription = dummyDescription ? u"dummy" : entry.description;
    mail.fromName = SenderText();
    const std::u16string subject = subjectView != nullptr ? subjectView->Text() : std::u16string();
    // A subject still showing its placeholder goes out as an empty one.
    mail.subject = subject == SubjectPlaceholder ? std::u16string() : subject;
    mail.body = bodyView->Text();
    return ComposeMailText(mail);
}

// Returns whether the id was one of the commands both compose windows share, even when the command
// had nothing to do.
bool MessengerComposeGump::HandleComposeCommand(int32_t id) {
    switch (id) {
    case 6: {
        const std::u16string text = MailTextNow();
        if (text.empty()) {
            return true;
        }
        // The window closes only if the command was accepted. Otherwise it stays open with its
        // text, so that the player can shorten it or try again.
        if (SendMessengerCommand(GmsSendMail, text)) {
            Close();
        } else {
            new MessengerNotice(this, Width() / 2 - BoxWidth / 2, Height() / 2 - BoxHeight / 2, BoxWidth,
                                BoxHeight, 0, NotSent);
        }
        return true;
    }
    case 4:
        OpenBox(this, DiscardMailAction, DiscardMail);
        return true;
    case 14:
        // The choice is kept twice: the document flag governs what the body view shows, while
        // ReplyMessageGump::MailTextNow reads includeOriginal_. Both must change together or the
        // mail would differ from the view. The other document flags are preserved.
        includeOriginal_ = !includeOriginal_;
        if (bodyView != nullptr && bodyView->Document() != nullptr) {
            HtmlDocument* document = bodyView->Document();
            document->SetFlags(includeOriginal_ ? document->Flags() & ~HtmlFirstRunOnly
                                                : document->Flags() | HtmlFirstRunOnly);
        }
        Relayout(0, 0);
        return true;
    case PickRecipientAction:
        new MessengerAddressPickerGump(this, Width() / 4, Height() / 4, Width() / 2, Height() / 2);
        return true;
    default:
        return false;
    }
}

bool MessengerComposeGump::OnDialogResult(int32_t action, int32_t value, int32_t) {
    if (action == DiscardMailAction) {
        Close();
        return false;
    }
    // The address store may have changed while the picker was open, so the index is checked again;
    // one out of range leaves the previous recipient in place.
    if (action == PickRecipientAction && value >= 0 &&
        static_cast<size_t>(value) < TheAddressStore().Count()) {
        recipientIndex_ = value;
        ShowRecipient();
        Relayout(0, 0);
    }
    return true;
}

// The compose window of new messages, replies and forwards.

ReplyMessageGump::ReplyMessageGump(Gump*, int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t recipientIndex, int32_t replyIndex, int32_t forwardIndex) {
    SetTypeName("reply message gump");
    // The base constructor already holds the compose slot, so these windows find a compose window
    // when they set their buttons.
    RelayoutIfOpen(InboxWindow());
    RelayoutIfOpen(ReadWindow());
    RelayoutIfOpen(AddressBookWindow());
    RelayoutIfOpen(AddressPickerWindow());
    // A reply wins if both indices are valid. With neither, this is a new message and original
    // stays null.
    const bool reply = ValidMessage(replyIndex);
    const bool forward = !reply && ValidMessage(forwardIndex);
    const MessageStore& store = TheMessageStore();
    const MessengerMessage* original = reply     ? &store.At(static_cast<size_t>(replyIndex))
                                       : forward ? &store.At(static_cast<size_t>(forwardIndex))
                                                 : nullptr;
    recipientIndex_ = recipientIndex;
    if (reply) {
        recipientIndex_ = -1;
        const AddressStore& addresses = TheAddressStore();
        for (size_t j = 0; j < addresses.Count(); ++j) {
            // Address and name must both match, since several entries may share one address.
            if (addresses.At(j).address == original->fromAddress &&
                addresses.At(j).name == original->fromName) {
                recipientIndex_ = static_cast<int32_t>(j);
                break;
            }
        }
        // Without a match the caller's index stands. ActOnMessage passes -1, so the recipient line
        // shows the placeholder and the send button is disabled.
        if (recipientIndex_ < 0) {
            recipientIndex_ = recipientIndex;
        }
    }
    SetTitle(reply ? u"Reply To Message" : forward ? u"Forward Message" : u"Send Message", false);
    showTo = showFrom = showSubject = true;
    // A reply takes its recipient from the original, so it gets no view for picking one.
    if (!reply) {
        recipientView = MakeView(this, PickRecipientAction, 823, RecipientPlaceholder, false);
    }
    ShowRecipient();
    // The prefix is added without looking at the subject, so "Re: Raid" becomes "Re: Re: Raid".
    const std::u16string subject = reply     ? u"Re: " + original->subject
                                   : forward ? u"Fwd: " + original->subject
                                             : std::u16string(SubjectPlaceholder);
    subjectView = MakeView(this, 0, 309, subject, original != nullptr);
    std::u16string body =
        original == nullptr ? std::u16string(BodyPlaceholder) : u"[Enter message body here.]\n\n";
    if (original != nullptr) {
        // Kept apart from the view because MailTextNow appends it to the outgoing text, in the
        // same markup as below.
        quotedOriginal_ = original->body;
        body += u"<BQ>" + quotedOriginal_ + u"\n</BQ>";
    }
    // A quoted original is another player's text: it shows its markup but none of its links.
    bodyView = MakeView(this, 0, HtmlNoHeadNoLinks, body, false);
    bodyView->SetMovable(false);
    CreateStandardControl(1, 0);
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    // Only a reply gets the control that leaves the original out; a forward keeps it in.
    if (reply) {
        CreateStandardControl(14, 1);
        SetLabelText(u"Include Original Message");
        CreateStandardControl(6, 4);
    } else {
        CreateStandardControl(6, 1);
    }
    CreateStandardControl(4, 5);
    includeOriginal_ = original != nullptr;
    SetMinimumSize(ComposeMinimumWidth, ComposeMinimumHeight);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(nullptr);
    // Opened at the screen's corner, the title row would lie under the menu bar.
    PlaceBelowMenuBar(*this);
    // Answering or forwarding a message also marks it as read.
    if (original != nullptr) {
        MarkRead(static_cast<size_t>(reply ? replyIndex : forwardIndex));
        RefreshMessengerWindows();
    }
}

void ReplyMessageGump::OnCommand(int32_t id) {
    HandleComposeCommand(id);
}

void ReplyMessageGump::OnTab() {
    if (bodyView != nullptr) {
        SetKeyboardFocus(bodyView);
    }
}

std::u16string ReplyMessageGump::MailTextNow() const {
    std::u16string text = MailToEntry(false);
    // An empty text must stay empty, or the quote alone would pass for a mail ready to send.
    if (text.empty() || !includeOriginal_ || quotedOriginal_.empty()) {
        return text;
    }
    return text + u"<BQ>" + quotedOriginal_ + u"\n</BQ>";
}

void ReplyMessageGump::UpdateButtonStates() {
    // Mirrors the checks of MailToEntry, so the button is disabled when there would be nothing to
    // send.
    Control(6)->SetDisabled(recipientIndex_ < 0 ||
                            static_cast<size_t>(recipientIndex_) >= TheAddressStore().Count() ||
                            !BodyChanged());
}

// The pre-filled compose window.

SendMessageGump::SendMessageGump(Gump*, int32_t x, int32_t y, int32_t width, int32_t height,
                                 const MessengerMail& mail) {
    SetTypeName("send message gump");
    recipientIndex_ = -1;
    SetTitle(mail.windowTitle.empty() ? std::u16string(u"Send Message") : mail.windowTitle.substr(0, 255),
             false);
    showTo = showFrom = showSubject = true;
    if (mail.editRecipient) {
        recipientView = MakeView(this, PickRecipientAction, 823, RecipientPlaceholder, false);
    } else {
        // A fixed recipient has no address entry, so recipientIndex_ stays -1. The address and
        // name come from the mail, and toText serves both as the line shown and as the name in the
        // To line.
        recipientFixed_ = true;
        fixedAddress_ = CleanMailHeaderField(mail.address);
        toText = CleanMailHeaderField(mail.name);
    }
    fromText = SenderText();
    const std::u16string subject = CleanMailHeaderField(mail.subject);
    // An empty subject shows the placeholder, which MailTextNow turns back into an empty one.
    subjectView = MakeView(this, 0, mail.editSubject ? 309 : 311,
                           subject.empty() ? std::u16string(SubjectPlaceholder) : subject, !subject.empty());
    bodyView =
        MakeView(this, 0, mail.editBody ? HtmlNoHeadNoLinks : HtmlNoHeadNoLinks | HtmlReadOnly,
                 mail.body.empty() ? std::u16string(BodyPlaceholderShort) : mail.body, !mail.body.empty());
    // If this is empty, ComposeMailText fills in the player's own address.
    fromAddress_ = CleanMailHeaderField(mail.senderId);
    CreateStandardControl(1, 0);
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    CreateStandardControl(6, 1);
    CreateStandardControl(4, 5);
    SetMinimumSize(ComposeMinimumWidth, ComposeMinimumHeight);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(nullptr);
    // Opened at the screen's corner, the title row would lie under the menu bar.
    PlaceBelowMenuBar(*this);
}

void SendMessageGump::OnCommand(int32_t id) {
    HandleComposeCommand(id);
}

std::u16string SendMessageGump::MailTextNow() const {
    // A recipient picked from the address book is composed by MailToEntry; only a fixed one is put
    // together here.
    if (!recipientFixed_) {
        return MailToEntry(false);
    }
    if (!BodyChanged()) {
        return {};
    }
    MailText mail;
    mail.toAddress = fixedAddress_;
    mail.toName = toText;
    mail.toDescription = u"dummy";
    mail.fromAddress = fromAddress_;
    mail.fromName = SenderText();
    const std::u16string subject = subjectView->Text();
    mail.subject = subject == SubjectPlaceholder ? std::u16string() : subject;
    mail.body = bodyView->Text();
    return ComposeMailText(mail);
}

void SendMessageGump::UpdateButtonStates() {
    const bool picked =
        recipientIndex_ >= 0 && static_cast<size_t>(recipientIndex_) < TheAddressStore().Count();
    // A fixed recipient is enough by itself, otherwise a valid entry must be picked. Either way
    // the body must have changed, as MailTextNow demands.
    Control(6)->SetDisabled(!(recipientFixed_ || picked) || !BodyChanged());
}
