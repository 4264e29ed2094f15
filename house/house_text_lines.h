#pragma once

#include <cctype>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <vector>

// The designer's text files are read a line at a time into a buffer with room for 254 characters,
// the line end counted among them: a longer line goes on as the next one. The line from `at` on,
// with `at` moved past it.
inline std::string_view TakeHouseTextLine(std::string_view text, size_t& at) {
    constexpr size_t MaxLineCharacters = 254;
    const size_t lineEnd = text.find('\n', at);
    const size_t withEnd = lineEnd == std::string_view::npos ? text.size() - at : lineEnd - at + 1;
    const std::string_view line = text.substr(at, std::min(withEnd, MaxLineCharacters));
    at += line.size();
    return line;
}

// The signed decimal numbers at the start of a line, separated by white space, at most `most` of
// them; reading stops at the first text that is no number, or no number that fits the type.
template <typename Number> std::vector<Number> ReadHouseTextNumbers(std::string_view line, size_t most) {
    std::vector<Number> numbers;
    size_t at = 0;
    while (numbers.size() < most) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        size_t digits = at;
        if (digits < line.size() && line[digits] == '+') {
            ++digits;
            if (digits < line.size() && line[digits] == '-') {
                break;
            }
        }
        Number value = 0;
        const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), value);
        if (error != std::errc{}) {
            break;
        }
        numbers.push_back(value);
        at = static_cast<size_t>(end - line.data());
    }
    return numbers;
}
