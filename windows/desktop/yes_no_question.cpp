/*
 * Hands a yes-or-no question and its callback to the openYesNo hook.
 */
#include "core/call_hook.h"
#include "ui/main_menu_requests.h"
#include "windows/desktop/window_openers.h"

void OpenYesNoQuestion(const char* question, void (*onYes)(Gump* question)) {
    CallHook(&MainMenuRequests::openYesNo, question, onYes);
}
