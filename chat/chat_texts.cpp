/*
 * Looks up numbered chat texts and uses them in two directions. For output, FormatChatText fetches
 * a text and FillChatPlaceholders puts the names and messages into it. For input,
 * ParseChatCommandLine compares a typed line with the command words found in the same table, so
 * the words a player can type depend on the loaded strings.
 */
#include "chat/chat_texts.h"

#include "core/wide_string.h"
#include "core/wide_text.h"
#include "resources/named_string_tables.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// Command words by chat text number, in the order they are tried; three texts share "z".
constexpr std::array<std::pair<int32_t, char16_t>, 28> ChatCommandWords = {{
    {65, u'b'}, {66, u'c'}, {67, u'd'}, {68, u'e'}, {69, u'f'}, {70, u'g'}, {71, u'h'},
    {72, u'i'}, {73, u'j'}, {74, u'k'}, {75, u'l'}, {76, u'm'}, {77, u'n'}, {78, u'o'},
    {79, u'p'}, {80, u'q'}, {81, u'r'}, {82, u's'}, {83, u't'}, {84, u'u'}, {85, u'v'},
    {86, u'w'}, {87, u'x'}, {88, u'y'}, {89, u'z'}, {92, u'z'}, {93, u'z'}, {90, u'A'},
}};

// Compares unit by unit after folding. An empty prefix matches any line, which is why the parser
// skips texts shorter than two units.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (prefix.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (FoldWideChar(text[i]) != FoldWideChar(prefix[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

const char16_t* GetChatText(int32_t n) {
    const std::vector<WideString>* table = GetStringTable("chat");
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    if (table == nullptr || n < 0 || static_cast<size_t>(n) >= table->size()) {
        return nullptr;
    }
    return (*table)[static_cast<size_t>(n)].c_str();
}

std::u16string FillChatPlaceholders(std::u16string_view format, std::u16string_view first,
                                    std::u16string_view second, int32_t* nameStart, int32_t* nameEnd) {
    if (nameStart != nullptr) {
        *nameStart = -1;
    }
    if (nameEnd != nullptr) {
        *nameEnd = -1;
    }
    std::u16string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 == format.size()) {
            out.push_back(format[i]);
            continue;
        }
        ++i;
        // "[%1]: %2" with "Ann" and "hi" gives "[Ann]: hi", nameStart 1 and nameEnd 3. An empty
        // first puts nameEnd one below nameStart, and if "%1" occurs twice the last place is
        // reported.
        if (format[i] == u'1') {
            if (nameStart != nullptr) {
                *nameStart = static_cast<int32_t>(out.size());
            }
            if (nameEnd != nullptr) {
                *nameEnd = static_cast<int32_t>(out.size() + first.size()) - 1;
            }
            out.append(first);
        } else {
            out.append(second);
        }
    }
    return out;
}

std::u16string FormatChatText(int32_t n, std::u16string_view first, std::u16string_view second,
                              int32_t* nameStart, int32_t* nameEnd) {
    const char16_t* text = GetChatText(n);
    return FillChatPlaceholders(text != nullptr ? std::u16string_view(text) : std::u16string_view(), first,
                                second, nameStart, nameEnd);
}

// Table order decides when one word begins another. No word boundary is required: if a text is
// "/join*", the word is "/join", so "/JOIN Inn" yields "Inn" and "/joinx" yields "x".
ChatCommandLine ParseChatCommandLine(std::u16string_view line) {
    for (const auto& [number, code] : ChatCommandWords) {
        const char16_t* text = GetChatText(number);
        // A missing text, or one too short to leave a word, names no command.
        if (text == nullptr || text[0] == u'\0' || text[1] == u'\0') {
            continue;
        }
        std::u16string_view word(text);
        word.remove_suffix(1);
        if (!StartsWithNoCase(line, word)) {
            continue;
        }
        std::u16string_view rest = line.substr(word.size());
        if (!rest.empty() && rest.front() == u' ') {
            rest.remove_prefix(1);
        }
        return {code, std::u16string(rest)};
    }
    // No word matched, so the whole line goes out as ordinary talk.
    return {u'a', std::u16string(line)};
}
