#pragma once

#include <cstddef>

// The reversible transformation of passwords that older preference files hold. out receives at most
// outSize - 1 characters and a terminator.
void ScramblePassword(const char* text, char* out, size_t outSize);
void UnscramblePassword(const char* text, char* out, size_t outSize);
