/*
 * Shows a message through the platform display, taking a null text or caption as empty, and can
 * end the process with code 1 afterwards. The wide version converts both strings to UTF-8 first.
 */
#include "core/message_box.h"

#include "core/exit_handlers.h"
#include "core/utf8_text.h"
#include "platform/display.h"

void ShowMessageBox(const char* text, const char* caption, bool exitAfter) {
    platform::TheDisplay().ShowMessageBox(text ? text : "", caption ? caption : "",
                                          platform::MessageBoxIcon::None);
    // EndProcess runs the exit handlers and does not return, so neither does this call when
    // exitAfter is set.
    if (exitAfter) {
        EndProcess(1);
    }
}

void ShowMessageBoxW(const char16_t* text, const char16_t* caption, bool exitAfter) {
    platform::TheDisplay().ShowMessageBox(WideToUtf8Text(text ? text : u""),
                                          WideToUtf8Text(caption ? caption : u""),
                                          platform::MessageBoxIcon::None);
    if (exitAfter) {
        EndProcess(1);
    }
}
