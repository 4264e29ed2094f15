#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Conversions between UTF-8 and UTF-16 for the basic plane only; neither side is validated. These are
// the game's own rules for its texts; where text crosses to the system, platform/utf_text.h replaces
// what is malformed instead.

// Decodes src into dst, which holds n units. Does nothing when dst is null or n is not positive; otherwise
// dst[0] and dst[n - 1] are always 0 afterwards, so at most n - 1 units of text are stored. A sequence cut
// short by the end of src is dropped.
void Utf8ToWide(char16_t* dst, const char* src, int n);

// Encodes src into dst, which holds n bytes, and returns the bytes written including the terminator.
// With n = 0 nothing is written and the result is the number of bytes the whole text needs.
int WideToUtf8(char* dst, const char16_t* src, int n);

// The text up to its first NUL unit, encoded as WideToUtf8 does and cut at a character boundary to at
// most maxBytes bytes.
std::string WideToUtf8Text(std::u16string_view text, size_t maxBytes = SIZE_MAX);
