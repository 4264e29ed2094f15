#include "settings/preference_hooks.h"

#include "core/hook_tables.h"
#include "settings/preferences.h"

PreferenceHooks& ThePreferenceHooks() {
    return HookTable<PreferenceHooks>();
}

void Preferences::ApplyKey(PreferenceKey kind, const char* value, bool preferences) {
    if (auto hook = ThePreferenceHooks().applyKey) {
        hook(kind, value, preferences);
    }
}
