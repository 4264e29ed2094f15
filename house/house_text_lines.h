#pragma once

#include <cctype>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The designer's text files are read a line at a time into a buffer with room for 254 characters,
// the line end counted among them: a longer line goes on as the next one.
inline constexpr size_t HouseTextLineCharacters = 254;

// The line from `at` on, with `at` moved past it. Only the line's own characters are searched, so a
// file without line ends costs no more than one with them.
inline std::string_view TakeHouseTextLine(std::string_view text, size_t& at) {
    const std::string_view rest = text.substr(at, HouseTextLineCharacters);
    const size_t lineEnd = rest.find('\n');
    const std::string_view line = lineEnd == std::string_view::npos ? rest : rest.substr(0, lineEnd + 1);
    at += line.size();
    return line;
}

// The signed decimal number after the white space from `at` on, with `at` moved past it; nothing,
// and `at` past the white space only, when the text there is no number or no number that fits the
// type.
template <typename Number> std::optional<Number> ReadHouseTextNumber(std::string_view line, size_t& at) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])) != 0) {
        ++at;
    }
    size_t digits = at;
    if (digits < line.size() && line[digits] == '+') {
        ++digits;
        if (digits < line.size() && line[digits] == '-') {
            return std::nullopt;
        }
    }
    Number value = 0;
    const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    at = static_cast<size_t>(end - line.data());
    return value;
}

// The signed decimal numbers at the start of a line, separated by white space, at most `most` of
// them; reading stops at the first text that is no number, or no number that fits the type.
template <typename Number> std::vector<Number> ReadHouseTextNumbers(std::string_view line, size_t most) {
    std::vector<Number> numbers;
    size_t at = 0;
    while (numbers.size() < most) {
        const std::optional<Number> number = ReadHouseTextNumber<Number>(line, at);
        if (!number) {
            break;
        }
        numbers.push_back(*number);
    }
    return numbers;
}
