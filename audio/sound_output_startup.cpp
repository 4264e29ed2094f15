#include "audio/audio_services.h"
#include "audio/sound_device.h"
#include "audio/sound_device_owner.h"
#include "audio/sound_effects.h"
#include "platform/audio_device.h"

void InitDirectSound() {
    if (TheDirectSound() == nullptr) {
        // No sound card (or none that opens) leaves the program silent; nothing is reported.
        InstallSoundDevice(platform::OpenAudioOutput(SoundChannel::SampleRate));
    }
    CreateSoundChannels();
}
