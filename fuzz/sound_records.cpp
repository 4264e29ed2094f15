// Sound records of any length played through the effects channels on an offline output: the index
// file and its data file split at the first byte's count of entries, every id played (looping or
// not, by the second byte), the output mixed until each channel has freed itself or a few seconds
// have passed.
#include "audio/audio_services.h"
#include "audio/server_sounds.h"
#include "audio/sound_channel.h"
#include "audio/sound_device.h"
#include "audio/sound_device_owner.h"
#include "audio/sound_effects.h"
#include "platform/audio_device.h"
#include "resources/indexed_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::span<const uint8_t> Index;
std::span<const uint8_t> Records;

std::span<const uint8_t> RecordOf(int32_t id) {
    int32_t length = 0;
    int32_t extra = 0;
    const uint8_t* record = FindRecordInFiles(Index, Records, id, length, extra);
    if (record == nullptr || length <= 40) {
        return {};
    }
    return {record + 40, static_cast<size_t>(length - 40)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const size_t indexBytes = static_cast<size_t>(data[0]) * 12;
    const std::span<const uint8_t> rest(data + 2, size - 2);
    Index = rest.first(indexBytes < rest.size() ? indexBytes : rest.size());
    Records = rest.subspan(Index.size());

    InstallSoundDevice(platform::CreateOfflineAudioDevice(SoundChannel::SampleRate));
    SoundState& state = TheSoundState();
    state.Reset();
    state.records = RecordOf;
    state.random = [] { return 7; };
    CreateSoundChannels();
    for (int32_t id = 0; id < static_cast<int32_t>(data[0]); ++id) {
        PlaySoundEffect(id, 0, 0, data[1] & 1, data[1] & 0x10, data[1] & 2);
    }
    SetAmbientSound(data[0] / 2);
    std::vector<int16_t> out(2 * 4096);
    for (int pass = 0; pass < 40; ++pass) {
        TheDirectSound()->Render(out.data(), 4096);
        UpdateSound();
    }
    DestroySoundChannels();
    state.Reset();
    InstallSoundDevice(nullptr);
    return 0;
}
