#pragma once

// Number parsing and formatting on UTF-16 text.

// Decimal parse: 0 for null; every "-" flips the sign, "+" is skipped, digits accumulate and any other unit
// ends the number. Values beyond 32 bits wrap around.
int WideStrToInt(const char16_t* text);
// As WideStrToInt with the digits 0-9, a-f and A-F.
int WideHexToInt(const char16_t* text);

// Writes value in the given base (2 to 36; digits beyond 9 are lower-case letters) with a leading "-" for
// negatives, then a terminator. dst needs 12 units for base 10. Another base writes an empty text.
char16_t* WideIntToText(int value, char16_t* dst, int base);
