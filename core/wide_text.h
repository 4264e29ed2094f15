#pragma once

#include <memory>
#include <string>
#include <string_view>

// Free functions on NUL-terminated UTF-16 text. A unit is an unsigned 16-bit value; surrogates get no
// special treatment. Widening comes in two flavours used side by side: zero extension (byte 0xE9 becomes
// U+00E9) and sign extension (byte 0xE9 becomes U+FFE9, of which only the low byte survives narrowing).

int WideStrLen(const char16_t* text);

// -1, 0 or 1, comparing units as unsigned values; equal only when both texts end together.
int WideStrCompare(const char16_t* a, const char16_t* b);
// As WideStrCompare with A-Z mapped to a-z on both sides.
int WideStrCompareNoCase(const char16_t* a, const char16_t* b);
// Over at most n units; 0 when n units matched or when either text ends within them, so "ab" matches
// "abc" for n = 3.
int WideStrCompareNoCaseN(const char16_t* a, const char16_t* b, int n);

char16_t* WideStrCopy(char16_t* dst, const char16_t* src);
// Copies at most n units and then a terminator, so dst must hold n + 1 units. Does nothing when either
// pointer is null.
char16_t* WideStrCopyN(char16_t* dst, const char16_t* src, int n);
// A new heap copy, or null for a null source.
std::unique_ptr<char16_t[]> WideStrDup(const char16_t* src);

char16_t* WideStrAppend(char16_t* dst, const char16_t* src);
// Appends into a buffer of size units, always leaving room for the terminator.
char16_t* WideStrAppendN(char16_t* dst, const char16_t* src, int size);
// Appends 8-bit text with every byte sign-extended.
char16_t* WideStrAppendAscii(char16_t* dst, const char* text);

// Copies 8-bit text with every byte zero-extended.
char16_t* WidenText(char16_t* dst, const char* text);
// As WidenText for at most n bytes, then a terminator; nothing when either pointer is null.
char16_t* WidenTextN(char16_t* dst, const char* text, int n);
// Copies 8-bit text with every byte sign-extended (0x80-0xFF become U+FF80-U+FFFF).
char16_t* WidenTextSigned(char16_t* dst, const char* text);
char16_t CharToWide(char byte);
// The byte sign-extended to a unit, as the sign-extending conversions store it.
char16_t SignExtendedUnit(char byte);

// Keeps the low byte of every unit.
char* NarrowText(char* dst, const char16_t* src);
// WidenText and NarrowText on whole texts, NUL units and bytes included.
std::u16string WidenedText(std::string_view text);
std::string NarrowedText(std::u16string_view text);
// Keeps only the units below 128.
char* NarrowTextAscii(char* dst, const char16_t* src);

char16_t ToUpperAsciiWide(char16_t unit);
// The case folding of the case-blind searches: old code-page letters 0x80-0x9A to Latin-1, then Latin-1
// and Latin Extended-A capitals to their small letters.
char16_t FoldWideChar(char16_t unit);
bool IsWideSpace(char16_t unit);
bool IsWideDigit(char16_t unit);
