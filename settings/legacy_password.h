#pragma once

#include <cstddef>

// Older preference files kept passwords shifted byte by byte by a fixed amount within printable
// ASCII. That hides nothing, so the program only reads such a value to move it to the secret store;
// it never writes one.

// The shift both directions use (1 to 94).
inline constexpr int LegacyPasswordShift = 17;

// The text a legacy value stands for: each byte b becomes b - shift, plus 95 when that falls below
// 32. out receives at most outSize - 1 characters and a terminator.
void UnscramblePassword(const char* text, char* out, size_t outSize);
