/*
 * Makes the painter's censoredBloodColor hook read the current preference state at each call.
 */
#include "settings/settings_hooks_install.h"

#include "gfx/painter_hooks.h"
#include "settings/preferences.h"

void InstallSettingsHooks() {
    ThePainterHooks().censoredBloodColor = [] { return ThePreferenceState().censoredBloodColor; };
}
