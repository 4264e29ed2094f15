/*
 * Hands an address to the desktop's browser and reports whether it started; a missing browser
 * opens a message gump, while a refusal only returns false.
 */
#include "shell/web_browser.h"

#include "platform/browser.h"
#include "ui/gump_manager.h"

bool OpenUrlInBrowser(const char* url) {
    if (url == nullptr) {
        return false;
    }
    switch (platform::OpenUrlWithDesktop(url)) {
    case platform::BrowserResult::Started:
        return true;
    case platform::BrowserResult::NotFound:
        OpenWaitingGump("Web browser not found!");
        return false;
    case platform::BrowserResult::Refused:
        return false;
    }
    return false;
}
