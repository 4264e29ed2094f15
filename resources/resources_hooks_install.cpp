/*
 * Connects the painter's and the preferences' hooks to the hue table and the data file search
 * path.
 */
#include "resources/resources_hooks_install.h"

#include "gfx/painter_hooks.h"
#include "resources/data_file.h"
#include "resources/hue_table.h"
#include "settings/preference_hooks.h"

void InstallResourcesHooks() {
    ThePainterHooks().hueRamp = HueEntryColours;
    ThePreferenceHooks().searchPath = DataFile::GetSearchPath;
}
