#pragma once

#include "messenger/messenger_gump.h"
#include "messenger/messenger_mail.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class AddressListControl;
class MessageListControl;

// Dialog actions the messenger windows share.
enum MessengerAction : int32_t {
    DiscardMailAction = 4,
    DeleteMessageAction = 8,
    DeleteCardAction = 9,
    EditDescriptionAction = 11,
    DeleteMessagesAction = 47,
    DeleteCardsAction = 48,
    PickRecipientAction = 50,
    GmChatRequestAction = 51,
};

// The message window: the message list with reply, forward, delete, new and address buttons.
class MessengerInboxGump : public MessengerGump {
  public:
    MessengerInboxGump(int32_t x, int32_t y, int32_t width, int32_t height);
    ~MessengerInboxGump() override;
    MessageListControl* List() const { return list_; }
    void OnCommand(int32_t id) override;
    bool OnDialogResult(int32_t action, int32_t, int32_t) override;
    void UpdateButtonStates() override;

  protected:
    void OnClosing() override;

  private:
    // The first selected index when it names a stored message.
    int32_t Selection() const;
    void DeleteCardsOf(int32_t first, int32_t last);
    MessageListControl* list_ = nullptr;
};

// One message with its header rows and body.
class ReadMessageGump : public MessengerGump {
  public:
    ReadMessageGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height, int32_t index);
    ~ReadMessageGump() override;
    int32_t Index() const { return index_; }
    void OnCommand(int32_t id) override;
    bool OnDialogResult(int32_t action, int32_t, int32_t) override;
    void UpdateButtonStates() override;

  protected:
    void OnClosing() override;

  private:
    int32_t index_ = -1;
};

// What the two compose windows share: the recipient chosen in the picker, the cancel box and
// sending the mail.
class MessengerComposeGump : public MessengerGump {
  public:
    MessengerComposeGump();
    ~MessengerComposeGump() override;
    int32_t RecipientIndex() const { return recipientIndex_; }
    bool IncludeOriginal() const { return includeOriginal_; }
    bool OnDialogResult(int32_t action, int32_t value, int32_t) override;
    // The mail text this window would send now; empty when it may not be sent.
    virtual std::u16string MailTextNow() const = 0;
    bool BodyChanged() const;

  protected:
    void OnClosing() override;
    Gump* CompanionWindow() const override;
    // Send, cancel, the recipient view and the include-original box.
    bool HandleComposeCommand(int32_t id);
    void ShowRecipient();
    std::u16string SenderText() const;
    // Mail to an address book entry, the fields as the compose windows fill them.
    std::u16string MailToEntry(bool dummyDescription) const;

    int32_t recipientIndex_ = -1;
    bool includeOriginal_ = false;
    bool senderFromAccount_ = false;
};

// A new message, a reply or a forward.
class ReplyMessageGump : public MessengerComposeGump {
  public:
    ReplyMessageGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height, int32_t recipientIndex,
                     int32_t replyIndex, int32_t forwardIndex);
    void OnCommand(int32_t id) override;
    void UpdateButtonStates() override;
    std::u16string MailTextNow() const override;
    void OnTab() override;

  private:
    // The original of a reply or forward, sent quoted after the player's text while included.
    std::u16string quotedOriginal_;
};

// The compose window the server asks for, pre-filled; the flags say what the player may change.
class SendMessageGump : public MessengerComposeGump {
  public:
    SendMessageGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height,
                    const MessengerMail& mail);
    void OnCommand(int32_t id) override;
    void UpdateButtonStates() override;
    std::u16string MailTextNow() const override;

  private:
    bool recipientFixed_ = false;
    std::u16string fixedAddress_;
    std::u16string fromAddress_;
};

// A confirmation with OK and Cancel; OK reports the action to the owner's dialog result.
class MessengerNoticeBox : public MessengerGump {
  public:
    MessengerNoticeBox(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height, int32_t action,
                       std::u16string_view text, int32_t frameStyle);
    ~MessengerNoticeBox() override;
    int32_t Action() const { return action_; }
    // What OK does for a box without an owner (the GM chat request opens the GM chat window).
    void SetAcceptAction(std::function<void()> accept) { accept_ = std::move(accept); }
    void OnCommand(int32_t id) override;

  private:
    int32_t action_ = 0;
    std::function<void()> accept_;
};

// A notice with one OK button.
class MessengerNotice : public MessengerGump {
  public:
    MessengerNotice(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height, int32_t action,
                    std::u16string_view text);
    void OnCommand(int32_t id) override;

  private:
    int32_t action_ = 0;
};

// A one-row editor of an address book entry's description.
class EditDescriptionGump : public MessengerGump {
  public:
    EditDescriptionGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height, int32_t action,
                        std::u16string_view text, std::u16string_view value);
    void OnCommand(int32_t id) override;

  private:
    int32_t action_ = 0;
};

// The messaging service's pages, with a back button through the pages visited.
class MessengerWebGump : public MessengerGump {
  public:
    MessengerWebGump(int32_t x, int32_t y, int32_t width, int32_t height);
    ~MessengerWebGump() override;
    void SetPage(std::u16string_view text);
    void OnCommand(int32_t id) override;
    void UpdateButtonStates() override;

  protected:
    void OnClosing() override;
};

// The address book opened from the message window.
class MessengerAddressBookGump : public MessengerGump {
  public:
    MessengerAddressBookGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height);
    ~MessengerAddressBookGump() override;
    AddressListControl* List() const { return list_; }
    void OnCommand(int32_t id) override;
    bool OnDialogResult(int32_t action, int32_t, int32_t) override;
    void OnTextResult(int32_t action, std::u16string_view text) override;
    void UpdateButtonStates() override;

  protected:
    void OnClosing() override;

  private:
    int32_t Selection() const;
    AddressListControl* list_ = nullptr;
};

// The address list a compose window picks its recipient from.
class MessengerAddressPickerGump : public MessengerGump {
  public:
    MessengerAddressPickerGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height);
    ~MessengerAddressPickerGump() override;
    AddressListControl* List() const { return list_; }
    void OnCommand(int32_t id) override;

  protected:
    void OnClosing() override;

  private:
    Weak<Gump> owner_;
    AddressListControl* list_ = nullptr;
};

// The one open window of each kind, or null.
MessengerInboxGump* InboxWindow();
ReadMessageGump* ReadWindow();
MessengerComposeGump* ComposeWindow();
MessengerAddressBookGump* AddressBookWindow();
MessengerAddressPickerGump* AddressPickerWindow();
MessengerWebGump* WebViewWindow();

// Lays every open messenger window out again at its size (after the stores changed).
void RefreshMessengerWindows();
// Runs the pending action (7 reply, 10 forward, 49 read) for a body that arrived at the store index,
// in the window it was asked from: the message window or the read window.
void RunPendingMessageAction(size_t index, int action, bool fromInbox, bool fromReader);

// Raises the web window or opens it and asks for the start page.
void OpenMessengerWebView();
// A page ("/h") or the failure to load one ("/f") for the web window.
void ShowMessengerWebPage(std::u16string_view page);
void ShowMessengerWebPageFailed();

// The pages followed in the HTML views: a ring of 500 addresses, the number ever stored and a
// cursor (-1 none). Following a link stores its address and leaves the cursor on the entry before it.
struct MessengerLinkHistory {
    static constexpr size_t Size = 500;
    std::array<std::u16string, Size> addresses;
    int64_t count = 0;
    int64_t cursor = -1;
    void Add(std::u16string_view address);
};
MessengerLinkHistory& TheMessengerLinkHistory();
// A link followed in an HTML view that leads into the messaging service: the service is asked for
// the page (kind 1), and a page asked for joins the link history.
void FollowMessengerLink(int32_t kind, const char16_t* target);
// The messenger's table of web pages, freed at exit.
void FreeMessengerWebPages();
// The start page on the messaging service's web host.
std::u16string MessengerStartPage();

// Sends the message window's list request, then raises it or opens it.
void OpenMessengerInboxWindow();
