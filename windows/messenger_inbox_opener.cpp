/*
 * Opens the messenger's inbox by passing the call to OpenMessengerInboxWindow().
 */
#include "messenger/messenger_windows.h"
#include "windows/window_openers.h"

void OpenMessengerInbox() {
    OpenMessengerInboxWindow();
}
