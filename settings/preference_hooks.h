#pragma once

#include "settings/preference_keys.h"

// What reading and placing the preferences files asks of the floors above them. Each provider fills
// its own hooks at start-up; an empty hook does nothing (or answers the value named beside it),
// which is what the settings floor's own tests see.
struct PreferenceHooks {
    // The roof: what one key's value does to the program (shell/preferences_apply.cpp).
    void (*applyKey)(PreferenceKey kind, const char* value, bool preferences) = nullptr;
    // Resources: data-file search path index, or null past the last one.
    const char* (*searchPath)(int index) = nullptr; // empty: null, no search paths
};
PreferenceHooks& ThePreferenceHooks();

// Preferences::ApplyKey (settings/preferences.h) forwards to applyKey.
