#include "settings/preference_hooks.h"

#include "settings/preferences.h"

#include <cstdio>

PreferenceHooks& ThePreferenceHooks() {
    static PreferenceHooks hooks;
    return hooks;
}

void Preferences::ApplyKey(PreferenceKey kind, const char* value, bool preferences) {
    if (auto hook = ThePreferenceHooks().applyKey) {
        hook(kind, value, preferences);
    }
}

bool UsesServerFiles() {
    auto hook = ThePreferenceHooks().usesServerFiles;
    return hook != nullptr && hook();
}

const char* SettingsSearchPath(int index) {
    auto hook = ThePreferenceHooks().searchPath;
    return hook != nullptr ? hook(index) : nullptr;
}

void MakeSafeFileName(char* name) {
    if (auto hook = ThePreferenceHooks().makeSafeFileName) {
        hook(name);
    }
}

void ScramblePassword(const char* text, char* out, size_t outSize) {
    if (auto hook = ThePreferenceHooks().scramblePassword) {
        hook(text, out, outSize);
    } else {
        std::snprintf(out, outSize, "%s", text);
    }
}

void UnscramblePassword(const char* text, char* out, size_t outSize) {
    if (auto hook = ThePreferenceHooks().unscramblePassword) {
        hook(text, out, outSize);
    } else {
        std::snprintf(out, outSize, "%s", text);
    }
}
