#pragma once

#include <cstdint>

// Where followed links go, in subsystems above the window framework. The program fills these at
// start-up; an empty hook does nothing (or answers the value named beside it), which is what the
// window framework's own tests see.
struct UiHtmlLinkHooks {
    // The desktop's browser, for http and https addresses only.
    bool (*openUrlInBrowser)(const char* url) = nullptr; // empty: false
    void (*gmsSendLine)(int32_t kind, const char16_t* text) = nullptr;
    void (*openHelpTopic)(int32_t topic, bool forced) = nullptr;
    // The open help window's handler of other "?" targets.
    void (*helpLinkClicked)(const char16_t* href) = nullptr;
};
UiHtmlLinkHooks& TheUiHtmlLinkHooks();

// Named apart from the program's own opener, which this forwards to.
bool OpenPageInBrowser(const char* url);
void GmsSendLine(int32_t kind, const char16_t* text);
namespace Help {
void OpenTopic(int32_t topic, bool forced);
} // namespace Help
void HelpLinkClicked(const char16_t* href);
