/*
 * Ties the messenger into the lower layers with one call, which assigns its functions to their
 * hooks, subscribes to the end of the session and joins the desktop with a participant that
 * reopens saved messenger windows.
 */
#include "messenger/messenger_hooks_install.h"

#include "messenger/messenger_services.h"
#include "messenger/messenger_windows.h"
#include "net/connection_pump.h"
#include "ui/desktop_layout_file.h"
#include "ui/desktop_participant.h"
#include "ui/link_destinations.h"
#include "world/game_session.h"

namespace {

// The messenger windows reopen as they were saved once the messaging link is up.
class MessengerOnTheDesktop final : public DesktopParticipant {
  public:
    std::string_view Name() const override { return "messenger"; }

    bool ReopenSavedWindow(const DesktopRecord& record, Gump*&) const override {
        const bool webView = record.tag == DesktopRecordTag::MessengerWebView;
        // A record of another kind, or one met while the link is down, is declined with false
        // before any window opens.
        if ((!webView && record.tag != DesktopRecordTag::MessengerInbox) || !IsMessengerConnected()) {
            return false;
        }
        if (webView) {
            OpenMessengerWebView();
        } else {
            OpenMessengerInboxWindow();
        }
        return true;
    }
};

} // namespace

void InstallMessengerHooks() {
    TheConnectionPump().pollMessagingConnection = PumpMessenger;
    TheLinkDestinations().gmsSendLine = FollowMessengerLink;
    // Static, so that the participant outlives this call.
    static const MessengerOnTheDesktop desktop;
    JoinDesktop(desktop);
    SessionEnded().Subscribe(ForgetMessengerOfTheSession);
}
