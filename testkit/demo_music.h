#pragma once

#include <filesystem>

namespace testkit {

// A short MIDI tune under "music" for every song number that has a file name, formats 0 and 1 in
// turn, each on an instrument and in a key of its own; false when one could not be written.
bool WriteDemoMusic(const std::filesystem::path& install);

} // namespace testkit
