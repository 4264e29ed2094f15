/*
 * Fetches the shared record of open messenger windows through ContextObject.
 */
#include "messenger/messenger_open_windows.h"

#include "core/hook_tables.h"

MessengerOpenWindows& TheMessengerOpenWindows() {
    return ContextObject<MessengerOpenWindows>();
}
