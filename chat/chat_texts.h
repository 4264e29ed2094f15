#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The conference chat's texts come from the "chat" string table by number; messages of the server
// fill their "%" placeholders.

// Chat text n, or null when the table or the entry is missing.
const char16_t* GetChatText(int32_t n);

// format with "%1" replaced by first and "%" followed by any other character by second; a "%" at
// the very end stays as it is. nameStart and nameEnd (when given) receive where first starts and
// ends in the result (inclusive), or stay -1 when it is not used.
std::u16string FillChatPlaceholders(std::u16string_view format, std::u16string_view first,
                                    std::u16string_view second, int32_t* nameStart = nullptr,
                                    int32_t* nameEnd = nullptr);
// Chat text n filled so; empty when there is no such text.
std::u16string FormatChatText(int32_t n, std::u16string_view first, std::u16string_view second,
                              int32_t* nameStart = nullptr, int32_t* nameEnd = nullptr);

// A typed line as the server takes it: the command code ("a" for a plain line) and its argument.
struct ChatCommandLine {
    char16_t code = u'a';
    std::u16string argument;
};
// The first command word (its chat text less the last character, compared without regard to case)
// that begins the line gives the code; the argument is the rest, one blank after the word skipped.
ChatCommandLine ParseChatCommandLine(std::u16string_view line);
