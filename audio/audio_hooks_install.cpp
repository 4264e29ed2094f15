#include "audio/audio_hooks_install.h"

void InstallAudioHooks() {
    InstallAudioStubs();
}
