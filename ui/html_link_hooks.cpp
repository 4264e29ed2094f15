/*
 * Forwards followed links and help requests through a table of function pointers, so the window
 * framework can reach subsystems above it without depending on them.
 */
#include "ui/html_link_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

UiHtmlLinkHooks& TheUiHtmlLinkHooks() {
    return HookTable<UiHtmlLinkHooks>();
}

bool OpenPageInBrowser(const char* url) {
    return CallHook(&UiHtmlLinkHooks::openUrlInBrowser, url);
}

void GmsSendLine(int32_t kind, const char16_t* text) {
    CallHook(&UiHtmlLinkHooks::gmsSendLine, kind, text);
}

void Help::OpenTopic(int32_t topic, bool forced) {
    CallHook(&UiHtmlLinkHooks::openHelpTopic, topic, forced);
}

void HelpLinkClicked(const char16_t* href) {
    CallHook(&UiHtmlLinkHooks::helpLinkClicked, href);
}
