#pragma once

#include "settings/preference_keys.h"

#include <cstdint>
#include <string>

// Keys that a server can make the program change with every packet (the number of the tip shown): the
// value is kept in memory and the preferences file rewritten at most once in a while, and at logout.
namespace PacedPreferences {
inline constexpr uint32_t MinimumGapMs = 5000;
// Writes at once when no write was made for the gap; otherwise the value waits, replacing one of the
// same key that waits already. now is the millisecond tick.
void Write(PreferenceKey kind, const std::string& value, uint32_t now);
// Writes what waits once the gap has passed; every pass of the main loop.
void WriteDue(uint32_t now);
// Writes whatever waits at once: before the configuration is written at logout.
void WriteAll();
} // namespace PacedPreferences
