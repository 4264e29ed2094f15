#include "ui/html_link_hooks.h"

#include "core/hook_tables.h"

UiHtmlLinkHooks& TheUiHtmlLinkHooks() {
    return HookTable<UiHtmlLinkHooks>();
}

bool OpenPageInBrowser(const char* url) {
    return TheUiHtmlLinkHooks().openUrlInBrowser != nullptr && TheUiHtmlLinkHooks().openUrlInBrowser(url);
}

void GmsSendLine(int32_t kind, const char16_t* text) {
    if (TheUiHtmlLinkHooks().gmsSendLine != nullptr) {
        TheUiHtmlLinkHooks().gmsSendLine(kind, text);
    }
}

void Help::OpenTopic(int32_t topic, bool forced) {
    if (TheUiHtmlLinkHooks().openHelpTopic != nullptr) {
        TheUiHtmlLinkHooks().openHelpTopic(topic, forced);
    }
}

void HelpLinkClicked(const char16_t* href) {
    if (TheUiHtmlLinkHooks().helpLinkClicked != nullptr) {
        TheUiHtmlLinkHooks().helpLinkClicked(href);
    }
}
