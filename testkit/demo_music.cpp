/*
 * Writes a generated tune for each song that has a file name, varying format, instrument and key
 * by the song's number.
 */
#include "testkit/demo_music.h"

#include "audio/music.h"
#include "testkit/file_bytes.h"
#include "testkit/smf_writer.h"

#include <system_error>

namespace testkit {

bool WriteDemoMusic(const std::filesystem::path& install) {
    std::error_code error;
    std::filesystem::create_directories(install / "music", error);
    if (error) {
        return false;
    }
    // Piano, harp, flute, strings, guitar and choir, in turn.
    static constexpr uint8_t Programs[] = {0, 46, 73, 48, 24, 52};
    for (int32_t song = 0; song < SongCount; ++song) {
        if (SongTable[song] == nullptr) {
            continue;
        }
        // Song 7 gets the second instrument (7 % 6 = 1, program 46), key 67 and format 1. Skipped
        // songs still count, so a tune depends on its number alone.
        const auto program = Programs[static_cast<size_t>(song) % std::size(Programs)];
        const auto key = static_cast<uint8_t>(60 + song % 12);
        WriteBytes(install / "music" / SongTable[song], DemoTune(song % 2, program, key, 24));
    }
    return true;
}

} // namespace testkit
