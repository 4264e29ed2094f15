/*
 * Parses one definition line, an id, a list of replacements in braces and a value, such as "12
 * {34, 56} 7 # note", which gives id 12, replacements 34 and 56 and value 7. The helpers share one
 * position in the line and move it forward past what they read. Blank lines, comments and
 * malformed lines alike give no result.
 */
#include "resources/def_line.h"

#include <cctype>
#include <cstdint>

namespace {

// Negative ids are accepted and stored as their 16-bit pattern, so -1 becomes 65535.
constexpr int64_t SmallestId = -32768;
constexpr int64_t LargestId = 65535;
constexpr int64_t LargestValue = INT32_MAX;
constexpr int64_t SmallestValue = INT32_MIN;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    // The cast is needed because isdigit is undefined for negative char values.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

void SkipBlanks(std::string_view line, size_t& at) {
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
}

// An optionally signed decimal number; digits beyond the range make it fail rather than wrap.
std::optional<int64_t> ReadNumber(std::string_view line, size_t& at, bool allowSign) {
    bool negative = false;
    if (allowSign && at < line.size() && (line[at] == '-' || line[at] == '+')) {
        negative = line[at] == '-';
        ++at;
    }
    if (at >= line.size() || !IsDigit(line[at])) {
        return std::nullopt;
    }
    int64_t number = 0;
    while (at < line.size() && IsDigit(line[at])) {
        number = number * 10 + (line[at++] - '0');
        // One more than LargestValue is let through so that -2147483648 can be read; ParseDefLine
        // then refuses a positive 2147483648. Stopping here also keeps the 64-bit number from
        // overflowing.
        if (number > LargestValue + 1) {
            return std::nullopt;
        }
    }
    return negative ? -number : number;
}

} // namespace

std::optional<DefLine> ParseDefLine(std::string_view line) {
    size_t at = 0;
    SkipBlanks(line, at);
    if (at >= line.size() || line[at] == '#' || line.find('{') == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int64_t> id = ReadNumber(line, at, true);
    if (!id || *id < SmallestId || *id > LargestId) {
        return std::nullopt;
    }
    SkipBlanks(line, at);
    if (at >= line.size() || line[at] != '{') {
        return std::nullopt;
    }
    ++at;
    DefLine definition;
    definition.id = static_cast<uint16_t>(*id);
    for (;;) {
        // Whatever stands before a number is a separator; no replacement can be negative.
        while (at < line.size() && line[at] != '}' && !IsDigit(line[at])) {
            // A minus sign is skipped like a comma, so "{-5}" yields 5, and "{1x2}" yields 1 and
            // 2.
            ++at;
        }
        if (at >= line.size()) {
            // The line ended before "}", so the replacements read so far are dropped with it.
            return std::nullopt;
        }
        if (line[at] == '}') {
            ++at;
            break;
        }
        const std::optional<int64_t> replacement = ReadNumber(line, at, false);
        if (!replacement || *replacement > LargestId) {
            return std::nullopt;
        }
        definition.replacements.push_back(static_cast<uint16_t>(*replacement));
    }
    SkipBlanks(line, at);
    // The value is mandatory: "12 {34}" gives no result.
    const std::optional<int64_t> value = ReadNumber(line, at, true);
    if (!value || *value < SmallestValue || *value > LargestValue) {
        return std::nullopt;
    }
    definition.value = static_cast<int32_t>(*value);
    SkipBlanks(line, at);
    // Only a comment may follow the value; "12 {34} 7 8" is refused as a whole.
    if (at < line.size() && line[at] != '#') {
        return std::nullopt;
    }
    // An empty list has nothing to pick from: the id is not converted.
    if (definition.replacements.empty()) {
        return std::nullopt;
    }
    return definition;
}
