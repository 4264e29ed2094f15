#include "shell/shell_hooks_install.h"

#include "net/config_file_sync.h"
#include "settings/preference_hooks.h"
#include "shell/preferences_apply.h"

void InstallShellHooks() {
    PreferenceHooks& preferences = ThePreferenceHooks();
    preferences.applyKey = ApplyPreferenceKey;
    // The server-kept configuration has no installer of its own yet; the roof sees it.
    preferences.usesServerFiles = ConfigFileSync::UsesServerFiles;
}
