#pragma once

#include <memory>

namespace platform {
class AudioDevice;
}

// Gives the program its audio output (the real one at start-up, an offline one in tests); null
// closes it. Whoever made channels on the old device must have destroyed them first.
void InstallSoundDevice(std::unique_ptr<platform::AudioDevice> device);
