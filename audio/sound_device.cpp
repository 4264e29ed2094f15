/*
 * Holds the program's audio output in a function-local static, built on first use, so the getter
 * and the installer share one pointer.
 */
#include "audio/sound_device.h"

#include "audio/sound_device_owner.h"
#include "platform/audio_device.h"

namespace {

std::unique_ptr<platform::AudioDevice>& OwnedDevice() {
    static std::unique_ptr<platform::AudioDevice> device;
    return device;
}

} // namespace

platform::AudioDevice* TheDirectSound() {
    return OwnedDevice().get();
}

void InstallSoundDevice(std::unique_ptr<platform::AudioDevice> device) {
    OwnedDevice() = std::move(device);
}
