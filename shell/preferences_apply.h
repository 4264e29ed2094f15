#pragma once

#include "settings/preference_keys.h"

// What one key of a preferences file that sets no option does to the program (options are read by
// their rows, settings/option_rows.h). The preferences reader reaches it through Preferences::ApplyKey.
void ApplyPreferenceKey(PreferenceKey kind, const char* value, bool preferences);
