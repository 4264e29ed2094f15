/*
 * Gives the login flow its shared record of window handles.
 */
#include "login/login_windows.h"

#include "core/hook_tables.h"

LoginWindows& TheLoginWindows() {
    return ContextObject<LoginWindows>();
}
