#pragma once

#include <filesystem>

namespace testkit {

// The demo installation's digital songs under "music/DIGITAL": two short looping tunes encoded as
// MPEG layer III, and the list "CONFIG.TXT" naming them for song 0 (the main menu) and for song 12
// (the world's song). False when one could not be written.
bool WriteDemoDigitalMusic(const std::filesystem::path& install);

} // namespace testkit
