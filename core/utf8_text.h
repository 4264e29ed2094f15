#pragma once

// Conversions between UTF-8 and UTF-16 for the basic plane only; neither side is validated.

// Decodes src into dst, which holds n units. Does nothing when dst is null or n is not positive; otherwise
// dst[0] and dst[n - 1] are always 0 afterwards, so at most n - 1 units of text are stored. A sequence cut
// short by the end of src is dropped.
void Utf8ToWide(char16_t* dst, const char* src, int n);

// Encodes src into dst, which holds n bytes, and returns the bytes written including the terminator.
// With n = 0 nothing is written and the result is the number of bytes the whole text needs.
int WideToUtf8(char* dst, const char16_t* src, int n);
