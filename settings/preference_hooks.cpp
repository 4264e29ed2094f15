/*
 * Reaches the preference hook table and forwards each key's value through it to whatever provider
 * filled applyKey.
 */
#include "settings/preference_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "settings/preferences.h"

PreferenceHooks& ThePreferenceHooks() {
    return HookTable<PreferenceHooks>();
}

void Preferences::ApplyKey(PreferenceKey kind, const char* value, bool preferences) {
    CallHook(&PreferenceHooks::applyKey, kind, value, preferences);
}
