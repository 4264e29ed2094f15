#include "shell/patch_commands.h"

#include "core/ascii_case.h"

#include <charconv>
#include <limits>
#include <optional>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The line's words, blanks between them.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        const size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) {
            ++at;
        }
        if (at > start) {
            words.push_back(line.substr(start, at - start));
        }
    }
    return words;
}

// The number at the start of the word, as a decimal reader takes it ("12abc" is 12); nothing when the
// word does not start with one or it does not fit.
std::optional<int32_t> LeadingNumber(std::string_view word) {
    if (word.starts_with('+')) {
        word.remove_prefix(1);
        if (word.starts_with('-')) {
            return std::nullopt;
        }
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end == word.data() || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<PatchCommand> ParseLine(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.size() < 3 || words[0].size() > LongestPatchWord || words[1].size() > LongestPatchWord) {
        return std::nullopt;
    }
    if (EqualsNoCase(words[0], "moveandreplacefile")) {
        if (words[2].size() > LongestPatchWord) {
            return std::nullopt;
        }
        return MoveAndReplaceFileCommand{std::string(words[1]), std::string(words[2])};
    }
    if (EqualsNoCase(words[0], "changepatchnumber")) {
        const std::optional<int32_t> number = LeadingNumber(words[2]);
        if (!number) {
            return std::nullopt;
        }
        return ChangePatchNumberCommand{std::string(words[1]), *number};
    }
    return std::nullopt;
}

} // namespace

std::vector<PatchCommand> ParsePatchCommands(std::string_view text) {
    // The file is read as one NUL-terminated text: whatever follows a NUL byte is not part of it.
    text = text.substr(0, text.find('\0'));
    std::vector<PatchCommand> commands;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsLineEnd(text[at])) {
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && !IsLineEnd(text[at])) {
            ++at;
        }
        if (std::optional<PatchCommand> command = ParseLine(text.substr(start, at - start))) {
            commands.push_back(std::move(*command));
        }
    }
    return commands;
}
