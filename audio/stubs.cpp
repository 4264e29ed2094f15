// Services of audio and video whose own code is not written yet.
#include "audio/audio_hooks_install.h"

void InstallAudioStubs() {}
