#include "messenger/messenger_hooks_install.h"

#include "messenger/messenger_open_windows.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_window_hooks.h"
#include "messenger/messenger_windows.h"
#include "net/chat_hooks.h"
#include "ui/desktop_hooks.h"
#include "ui/html_link_hooks.h"
#include "world/game_session.h"

namespace {

void ShowNoticeBox(std::u16string_view text, int32_t x, int32_t y, int32_t width, int32_t height,
                   bool withCancel, void (*accept)()) {
    if (!withCancel) {
        new MessengerNotice(nullptr, x, y, width, height, 0, text);
        return;
    }
    // The open request box answers the latest request, whose partner the messenger state keeps.
    Weak<Gump>& open = TheMessengerOpenWindows().gmChatRequest;
    if (Gump* shown = open.Get(); shown != nullptr && !shown->IsClosed()) {
        shown->BringToFront(false);
        return;
    }
    auto* box = new MessengerNoticeBox(nullptr, x, y, width, height, GmChatRequestAction, text, 0);
    if (accept != nullptr) {
        box->SetAcceptAction(accept);
    }
    open = box;
}

} // namespace

void InstallMessengerWindowHooks() {
    MessengerWindowHooks& hooks = TheMessengerWindowHooks();
    hooks.isInboxOpen = [] { return InboxWindow() != nullptr; };
    hooks.openInbox = OpenMessengerInboxWindow;
    hooks.showWebPage = ShowMessengerWebPage;
    hooks.showPageFailed = ShowMessengerWebPageFailed;
    hooks.refreshMessengerWindows = RefreshMessengerWindows;
    hooks.runPendingMessageAction = RunPendingMessageAction;
    hooks.showNotice = ShowNoticeBox;
}

void InstallMessengerHooks() {
    InstallMessengerWindowHooks();
    TheNetChatHooks().pollMessagingConnection = PumpMessenger;
    TheUiHtmlLinkHooks().gmsSendLine = FollowMessengerLink;
    DesktopHooks& desktop = TheDesktopHooks();
    desktop.isMessagingConnected = IsMessengerConnected;
    desktop.openMessengerWebView = OpenMessengerWebView;
    desktop.openMessengerInbox = OpenMessengerInboxWindow;
    SessionEnded().Subscribe(ForgetMessengerOfTheSession);
}
