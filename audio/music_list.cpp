/*
 * Turns the text of the song list into a map from song number to file entries, and splits a single
 * entry into name and option. ParseMusicList trims each line, breaks it into words at spaces and
 * stores the words after the first under the first one's number. The helpers work on views into
 * the caller's text; strings are copied only into the results.
 */
#include "audio/music_list.h"

#include <charconv>

namespace {

std::string_view WithoutTrailingControls(std::string_view line) {
    // The cast keeps bytes from 128 up from turning negative and being trimmed where char is
    // signed.
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) {
        line.remove_suffix(1);
    }
    return line;
}

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) {
            tokens.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return tokens;
}

// The leading decimal number of the text; text that is not a number counts as 0.
int32_t SongNumber(std::string_view token) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), number);
    return error == std::errc{} ? number : 0;
}

} // namespace

SongFileMap ParseMusicList(std::string_view text) {
    SongFileMap songs;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = WithoutTrailingControls(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> tokens = Tokens(line);
        // Checked before the map is indexed, because indexing would create an empty entry for a
        // number without files.
        if (tokens.size() < 2) {
            continue;
        }
        std::vector<std::string>& files = songs[SongNumber(tokens.front())];
        for (size_t token = 1; token < tokens.size(); ++token) {
            files.emplace_back(tokens[token]);
        }
    }
    return songs;
}

MusicFileEntry SplitMusicFileEntry(std::string_view entry) {
    // Later commas stay in the option: "a,loop,x" gives "loop,x", which does not loop.
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos) {
        return {std::string(entry), {}};
    }
    return {std::string(entry.substr(0, comma)), std::string(entry.substr(comma + 1))};
}
