/*
 * Cuts a settings text into lines, and a line into a key and a value. SplitLines records only
 * offsets into the bytes, LineText copies the text of one span out, and SplitKeyValue takes two
 * tokens in turn from a view that shrinks from the front. Each span starts where the one before
 * ended, so together they cover the whole input.
 */
#include "settings/line_spans.h"

#include <algorithm>

namespace {

constexpr size_t LongestLine = 254;

bool IsAny(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// One strtok step: skips leading delimiters, then takes the text up to the next one, which is used up.
std::string_view NextToken(std::string_view& rest, std::string_view delimiters) {
    size_t begin = 0;
    while (begin < rest.size() && IsAny(rest[begin], delimiters)) {
        ++begin;
    }
    size_t end = begin;
    while (end < rest.size() && !IsAny(rest[end], delimiters)) {
        ++end;
    }
    const std::string_view token = rest.substr(begin, end - begin);
    // The delimiter that ended the token goes too: after the key of "Port = 5300" the rest is "=
    // 5300". At the end of the text there is none to skip, and end + 1 would be out of range for
    // substr.
    rest = rest.substr(end < rest.size() ? end + 1 : end);
    return token;
}

} // namespace

std::vector<LineSpan> SplitLines(std::string_view bytes) {
    std::vector<LineSpan> lines;
    size_t position = 0;
    // A final line end opens no further line: "a\n" gives one span, and empty input gives none.
    while (position < bytes.size()) {
        LineSpan line;
        line.start = position;
        while (position < bytes.size() && bytes[position] != '\r' && bytes[position] != '\n') {
            ++position;
        }
        line.textEnd = position;
        if (position < bytes.size()) {
            const char first = bytes[position++];
            const char paired = first == '\r' ? '\n' : '\r';
            if (position < bytes.size() && bytes[position] == paired) {
                ++position;
            }
        }
        line.end = position;
        lines.push_back(line);
    }
    return lines;
}

std::string LineText(std::string_view bytes, const LineSpan& line) {
    std::string_view text = bytes.substr(line.start, line.textEnd - line.start);
    // Without a NUL find gives npos, so min picks the limit; substr shortens that to the text's
    // size.
    text = text.substr(0, std::min(text.find('\0'), LongestLine));
    return std::string(text);
}

KeyValue SplitKeyValue(std::string_view line, std::string_view valueDelimiters) {
    std::string_view rest = line;
    KeyValue result;
    result.key = std::string(NextToken(rest, " \t\r\n\f="));
    if (!result.key.empty()) {
        result.value = std::string(NextToken(rest, valueDelimiters));
    }
    return result;
}
