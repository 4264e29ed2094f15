#pragma once

#include <cstdint>

// Where followed links go above the window framework: the messaging service and the help windows.
// They fill these at start-up; an empty hook does nothing, which is what the window framework's own
// tests see.
struct LinkDestinations {
    void (*gmsSendLine)(int32_t kind, const char16_t* text) = nullptr;
    void (*openHelpTopic)(int32_t topic, bool forced) = nullptr;
    // The open help window's handler of other "?" targets.
    void (*helpLinkClicked)(const char16_t* href) = nullptr;
};
LinkDestinations& TheLinkDestinations();

// Named apart from the program's own opener, which this reaches through the application's requests.
bool OpenPageInBrowser(const char* url);
void GmsSendLine(int32_t kind, const char16_t* text);
namespace Help {
void OpenTopic(int32_t topic, bool forced);
} // namespace Help
void HelpLinkClicked(const char16_t* href);
