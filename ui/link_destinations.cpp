/*
 * Passes followed links on through hooks, so that callers need not know who handles them: web
 * pages go to the application's requests, while messages, help topics and other help targets go to
 * the link table.
 */
#include "ui/link_destinations.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "ui/application_requests.h"

LinkDestinations& TheLinkDestinations() {
    return HookTable<LinkDestinations>();
}

bool OpenPageInBrowser(const char* url) {
    return CallHook(&ApplicationRequests::openUrlInBrowser, url);
}

void GmsSendLine(int32_t kind, const char16_t* text) {
    CallHook(&LinkDestinations::gmsSendLine, kind, text);
}

void Help::OpenTopic(int32_t topic, bool forced) {
    CallHook(&LinkDestinations::openHelpTopic, topic, forced);
}

void HelpLinkClicked(const char16_t* href) {
    CallHook(&LinkDestinations::helpLinkClicked, href);
}
