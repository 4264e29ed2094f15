#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Which files play each song as digital music, read from the installation's list: one song number
// and its file entries per line ("12 theme.mp3,loop other"), comment lines starting with "#".
using SongFileMap = std::map<int32_t, std::vector<std::string>>;

SongFileMap ParseMusicList(std::string_view text);

// A file entry split at its first comma into the file name and the option word.
struct MusicFileEntry {
    std::string name;
    std::string option;
    bool Loops() const { return option == "loop" || option == "lop"; }
};
MusicFileEntry SplitMusicFileEntry(std::string_view entry);
