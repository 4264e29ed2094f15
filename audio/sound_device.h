#pragma once

namespace platform {
class AudioDevice;
}

// The program's one audio output, opened by the sound effects at start-up and shared by the music
// and the movies; null when no audio device could be opened (everything then plays nothing).
platform::AudioDevice* TheDirectSound();
