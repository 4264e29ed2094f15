/*
 * Opens the messenger inbox by forwarding to the messenger's own window opener.
 */
#include "messenger/messenger_windows.h"
#include "windows/desktop/window_openers.h"

void OpenMessengerInbox() {
    OpenMessengerInboxWindow();
}
