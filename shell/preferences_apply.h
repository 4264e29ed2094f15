#pragma once

#include "settings/preference_keys.h"

// What one key of a preferences file does to the program: the option store's value and the effects
// on the floors that own it. The preferences reader reaches it through Preferences::ApplyKey.
void ApplyPreferenceKey(PreferenceKey kind, const char* value, bool preferences);
