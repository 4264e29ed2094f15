/*
 * Fills the "~" tokens of a localised string from TAB-separated arguments or from other localised
 * strings. FormatCliloc splits the arguments, then walks the text once, copying plain characters
 * and replacing each token; a "#" number, in the token or in its argument, is looked up through
 * GetCliloc. The result is built apart from the text and replaces it only at the end, while a bad
 * token replaces the whole text with an error message. Looked-up strings go in as they are, their
 * own tokens unfilled.
 */
#include "resources/cliloc.h"

#include "core/wide_string.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t FirstStringNumber = 500000;
constexpr int32_t LastStringNumber = 1999999;

// Ids whose arguments are shown as they stand, never read as string numbers.
constexpr std::array<int32_t, 19> LiteralIds = {
    1041473, 1041509, 1041601, 1043305, 1046414, 1050045, 1060802, 1060804, 1060805, 1060806,
    1061112, 1061639, 1062449, 1062452, 1062453, 1062454, 1062481, 1062498, 1070722,
};

// Empty arguments between TABs keep their place, but a TAB at the very end adds none: "a\t\tb"
// gives "a", "" and "b", while "a\t" gives only "a".
std::vector<std::u16string> SplitArguments(std::u16string_view arguments) {
    std::vector<std::u16string> split;
    size_t start = 0;
    while (start < arguments.size() && split.size() < static_cast<size_t>(MaxClilocArguments)) {
        const size_t tab = arguments.find(u'\t', start);
        if (tab == std::u16string_view::npos) {
            split.emplace_back(arguments.substr(start));
            break;
        }
        split.emplace_back(arguments.substr(start, tab - start));
        start = tab + 1;
    }
    return split;
}

// The leading decimal digits, held at INT_MAX rather than overflowing; 0 without digits.
int32_t LeadingNumber(std::u16string_view text) {
    int64_t value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') {
            break;
        }
        // Clamping after each digit keeps value * 10 + 9 far inside 64 bits, however many digits
        // follow.
        value = std::min<int64_t>(value * 10 + (unit - u'0'), INT_MAX);
    }
    return static_cast<int32_t>(value);
}

bool IsStringNumber(int32_t number) {
    return number >= FirstStringNumber && number <= LastStringNumber;
}

std::u16string ErrorText(const char* prefix, int32_t number, int32_t id) {
    char text[128];
    std::snprintf(text, sizeof text, "%s%d : %d", prefix, number, id);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// An unset text becomes an empty string, which FormatCliloc turns into its "Null Token" error.
std::u16string ClilocText(int32_t number) {
    WideString text;
    GetCliloc(text, number, 0);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

} // namespace

void FormatCliloc(WideString& text, const char16_t* arguments, int32_t id, bool literal) {
    // Without arguments the text stays as it is, even its "#" tokens, which would need none.
    if (arguments == nullptr || arguments[0] == 0 || text.c_str() == nullptr) {
        return;
    }
    literal = literal || std::find(LiteralIds.begin(), LiteralIds.end(), id) != LiteralIds.end();
    const std::vector<std::u16string> split = SplitArguments(arguments);
    // This is a view into text's own buffer, so text may be assigned only after the loop, or just
    // before returning with an error.
    const std::u16string_view source = text.c_str();
    std::u16string result;
    for (size_t i = 0; i < source.size(); ++i) {
        const char16_t unit = source[i];
        // A "~" after a backslash is ordinary text; the backslash was already copied and stays in
        // the result.
        if (unit != u'~' || (i > 0 && source[i - 1] == u'\\')) {
            result.push_back(unit);
            continue;
        }
        size_t close = source.find(u'~', i + 1);
        if (close == std::u16string_view::npos) {
            // A token that is never closed runs to the end of the text, and the loop ends after
            // it.
            close = source.size();
        }
        // For "~1_NAME~" at position 0, close is 7 and the token is "1_NAME"; its leading number 1
        // picks split[0].
        const std::u16string_view token = source.substr(i + 1, close - i - 1);
        i = close;
        std::u16string replacement;
        if (!token.empty() && token[0] == u'#') {
            const int32_t number = LeadingNumber(token.substr(1));
            if (!IsStringNumber(number)) {
                text = ErrorText("Error (TID): Token Out of Range : ", number, id).c_str();
                return;
            }
            replacement = ClilocText(number);
            if (replacement.empty()) {
                text = ErrorText("Error (TID): Null Token : ", number, id).c_str();
                return;
            }
        } else {
            const int32_t number = LeadingNumber(token);
            // A token without digits reads as 0 and fails here, as does one numbered beyond the
            // arguments given.
            if (number < 1 || number > static_cast<int32_t>(split.size())) {
                text = ErrorText("Error (TID): Token Out of Range : ", number, id).c_str();
                return;
            }
            const std::u16string& argument = split[static_cast<size_t>(number - 1)];
            // The literal flag matters only here; a "#" in the token itself is looked up
            // regardless.
            if (!literal && !argument.empty() && argument[0] == u'#') {
                const int32_t stringNumber = LeadingNumber(std::u16string_view(argument).substr(1));
                if (!IsStringNumber(stringNumber)) {
                    text = ErrorText("Error (TID): Provided Token Out of Range : ", stringNumber, id).c_str();
                    return;
                }
                replacement = ClilocText(stringNumber);
                if (replacement.empty()) {
                    text = ErrorText("Error (TID): Null Token : ", stringNumber, id).c_str();
                    return;
                }
            } else {
                replacement = argument;
            }
        }
        result += replacement;
    }
    text = result.c_str();
}
