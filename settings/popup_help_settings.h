#pragma once

#include <cstdint>

// The mouse handling's own copies of the popup-help options, kept up to date by the option setters and
// the preferences reader.
struct PopupHelpSettings {
    bool enabled = true;
    int32_t delay = 1000;
    bool persistent = true;
    bool sticky = false;
    // The preferences file named PopupHelpEnabled, so the client-language check leaves enabled alone.
    bool keyGiven = false;
};

PopupHelpSettings& ThePopupHelpSettings();
