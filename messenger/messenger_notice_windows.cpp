/*
 * Runs the messenger's notice dialogs, its description editor and its web page window. The dialogs
 * pass OK to their owner with the action number they were built with, and an owner's answer
 * decides whether a notice closes. The web window shows pages on request: opening it, following a
 * link or pressing its history button sends a GmsGetPage command, and text later handed to
 * ShowMessengerWebPage replaces the loading page. One shared weak slot tracks the open window,
 * while the link history is held apart from it and so outlasts it.
 */
#include "core/hook_tables.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_open_windows.h"
#include "messenger/messenger_outbox.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_windows.h"
#include "net/account_session.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "world/game_session.h"

#include <string>

namespace {

constexpr char16_t LoadingPage[] = u"<TITLE>LOADING</TITLE><BODY>Loading page, please wait...</BODY>";
constexpr char16_t FailedPage[] = u"Cannot load the requested page.";
constexpr int32_t NoticeViewStyle = 134;
constexpr int32_t EditorViewStyle = 309;

Weak<Gump>& WebSlot() {
    return TheMessengerOpenWindows().webView;
}

// OK reports the action to the owner; true when the dialog may close.
bool ReportToOwner(Gump* owner, int32_t action) {
    return owner == nullptr || owner->OnDialogResult(action, 0, 0);
}

} // namespace

// The notice box.

MessengerNoticeBox::MessengerNoticeBox(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height,
                                       int32_t action, std::u16string_view text, int32_t frameStyle)
    : MessengerGump(frameStyle), action_(action) {
    SetTypeName("messenger notice box");
    SetNoticeText(text);
    // A frame style of 0 gets no HTML view here; otherwise the view is filled from NoticeText, so
    // the text has to be set first.
    if (frameStyle != 0) {
        noticeView = new HtmlView(this, 0, NoticeViewStyle, false, true);
        noticeView->SetText(NoticeText(), TextColour);
    }
    CreateStandardControl(3, 1);
    CreateStandardControl(4, 5);
    SetMinimumSize(150, 100);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(owner);
}

MessengerNoticeBox::~MessengerNoticeBox() = default;

void MessengerNoticeBox::OnCommand(int32_t id) {
    if (id == 4) {
        Close();
        return;
    }
    if (id != 3) {
        return;
    }
    Gump* owner = Parent();
    // Without an owner the box closes on OK in any case; accept_ runs only for a GM chat request,
    // and only if it was set.
    if (owner == nullptr) {
        if (action_ == GmChatRequestAction && accept_) {
            accept_();
        }
        Close();
        return;
    }
    // The owner may refuse by returning false, which leaves the box open, and it may already have
    // closed the box during the call, hence the second test.
    if (owner->OnDialogResult(action_, 0, 0) && !IsClosed()) {
        Close();
    }
}

// The single-button notice.

MessengerNotice::MessengerNotice(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int32_t action, std::u16string_view text)
    : MessengerGump(0), action_(action) {
    SetTypeName("messenger notice");
    SetNoticeText(text);
    CreateStandardControl(3, 2);
    SetMinimumSize(150, 100);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(owner);
}

void MessengerNotice::OnCommand(int32_t id) {
    // The owner hears of OK before IsClosed is read, so a notice it closed itself is not closed
    // twice. With no owner, OK simply closes.
    if (id == 3 && ReportToOwner(Parent(), action_) && !IsClosed()) {
        Close();
    }
}

// The description editor.

EditDescriptionGump::EditDescriptionGump(Gump* owner, int32_t x, int32_t y, int32_t width, int32_t height,
                                         int32_t action, std::u16string_view text, std::u16string_view value)
    : MessengerGump(0), action_(action) {
    SetTypeName("edit description gump");
    SetTitle(u"Edit Description", true);
    SetNoticeText(text);
    editorNotice = true;
    bodyView = new HtmlView(this, 0, EditorViewStyle, false, true);
    bodyView->SetText(value, TextColour);
    bodyView->KeepText();
    CreateStandardControl(3, 1);
    CreateStandardControl(4, 5);
    SetMinimumSize(150, 75);
    SetBounds(x, y, width, height);
    Relayout(width, height);
    Link(owner);
}

void EditDescriptionGump::OnCommand(int32_t id) {
    if (id == 3) {
        auto* owner = gump_cast<MessengerGump>(Parent());
        HtmlDocument* document = bodyView->Document();
        // The first run's text is what the owner receives, and front() needs the emptiness test.
        // OK closes the editor even when nothing was reported.
        if (owner != nullptr && document != nullptr && !document->Runs().empty()) {
            owner->OnTextResult(action_, document->Runs().front().text);
        }
        Close();
    } else if (id == 4) {
        Close();
    }
}

// The web page window.

void MessengerLinkHistory::Add(std::u16string_view address) {
    // The store is a ring: count keeps growing and its remainder by Size picks the slot, so once
    // it is full the newest address overwrites the oldest.
    addresses[static_cast<size_t>(count % static_cast<int64_t>(Size))] = std::u16string(address);
    // The cursor stays on the page the link was followed from, so that back returns there first.
    cursor = count - 1;
    ++count;
}

MessengerLinkHistory& TheMessengerLinkHistory() {
    return ContextObject<MessengerLinkHistory>();
}

void FollowMessengerLink(int32_t kind, const char16_t* target) {
    const std::u16string_view address(target != nullptr ? target : u"");
    // A page enters the history only if its request was queued.
    if (SendMessengerCommand(kind, address) && kind == GmsGetPage) {
        TheMessengerLinkHistory().Add(address);
    }
}

void FreeMessengerWebPages() {
    TheMessengerLinkHistory() = {};
}

std::u16string MessengerStartPage() {
    return u"http://" + MessengerWebHost() + u"/default.htm";
}

// The cast relies on the slot holding nothing but a MessengerWebGump. A closed window that still
// exists counts as none.
MessengerWebGump* WebViewWindow() {
    Gump* gump = WebSlot().Get();
    return gump != nullptr && !gump->IsClosed() ? static_cast<MessengerWebGump*>(gump) : nullptr;
}

MessengerWebGump::MessengerWebGump(int32_t x, int32_t y, int32_t width, int32_t height) : MessengerGump(0) {
    SetTypeName("messenger web gump");
    AddKind(GumpKind::MessengerWebView);
    WebSlot() = this;
    bodyView = new HtmlView(this, 0, 0, false, true);
    MessengerLinkHistory& history = TheMessengerLinkHistory();
    // An empty history is seeded with the start page, with the cursor on it. A history left by an
    // earlier window is kept as it is.
    if (history.count == 0) {
        history.addresses[0] = MessengerStartPage();
        history.count = 1;
        history.cursor = 0;
    }
    CreateStandardControl(2, 0);
    CreateStandardControl(0, 0);
    CreateStandardControl(5, 5);
    SetMinimumSize(320, 160);
    SetBounds(x, y, width, height);
    SetPage(LoadingPage);
    Relayout(width, height);
    Link(nullptr);
}

MessengerWebGump::~MessengerWebGump() {
    if (WebSlot().Get() == this) {
        WebSlot() = nullptr;
    }
}

void MessengerWebGump::OnClosing() {
    if (WebSlot().Get() == this) {
        WebSlot() = nullptr;
    }
    if (TheGameSession().Active()) {
        SendMessengerCommand(GmsEchoCommand, u"leaving");
    }
}

void MessengerWebGump::SetPage(std::u16string_view text) {
    bodyView->SetText(text, TextColour);
    SetTitle(bodyView->Document()->Title(), true);
    Relayout(0, 0);
}

void MessengerWebGump::OnCommand(int32_t id) {
    MessengerLinkHistory& history = TheMessengerLinkHistory();
    if (id != 5 || history.cursor < 0) {
        return;
    }
    SendMessengerCommand(GmsGetPage,
                         history.addresses[static_cast<size_t>(history.cursor % MessengerLinkHistory::Size)]);
    // With the start page in entry 0 and one followed link in entry 1, count is 2 and the cursor
    // 0: the first press requests entry 0 and moves to 1, the second requests entry 1 and, being
    // at count - 1, steps back to 0. With the start page alone the cursor goes from 0 to -1, and
    // further presses do nothing.
    history.cursor += history.cursor == history.count - 1 ? -1 : 1;
}

void MessengerWebGump::UpdateButtonStates() {
    Control(5)->SetDisabled(TheMessengerLinkHistory().cursor < 0);
}

void OpenMessengerWebView() {
    // An open window is only brought back; its page is not requested again.
    if (MessengerWebGump* web = WebViewWindow()) {
        web->Restore();
        web->BringToFront(false);
        return;
    }
    const SavedWindowGeometry& saved = TheDesktopLayout().messengerWebView;
    if (!saved.Remembered()) {
        new MessengerWebGump(60, 60, 480, 400);
    } else if (auto* web = new MessengerWebGump(saved.x, saved.y, saved.width, saved.height);
               saved.minimised) {
        web->Minimize();
    }
    // Sent after the window exists, because ShowMessengerWebPage drops a page when no window is
    // open.
    SendMessengerCommand(GmsGetPage, MessengerStartPage());
}

void ShowMessengerWebPage(std::u16string_view page) {
    if (MessengerWebGump* web = WebViewWindow()) {
        web->SetPage(page);
    }
}

void ShowMessengerWebPageFailed() {
    ShowMessengerWebPage(FailedPage);
}
