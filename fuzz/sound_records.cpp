// Sound records of any length played through the effects channels on an offline output: the index
// file and its data file split at the first byte's count of entries, every id played (looping or
// not, by the second byte), the output mixed and the channels refilled over a few seconds of sound,
// long enough for each sound that does not loop to end and free its channel.
#include "audio/audio_services.h"
#include "audio/server_sounds.h"
#include "audio/sound_channel.h"
#include "audio/sound_device.h"
#include "audio/sound_device_owner.h"
#include "audio/sound_effects.h"
#include "platform/audio_device.h"
#include "resources/indexed_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The output runs at a twentieth of the channels' rate (no whole multiple, so that the mixer still
// blends neighbouring samples): each mixed frame moves through twenty ring frames, and the rings are
// played through, refilled and freed over the same seconds of sound for a small part of the mixing
// work. Four seconds play each ring round more than twice, which a sound that does not loop needs to
// end and free its channel, and give the ambient loop's fade-in the updates it takes to settle. Each
// pass is within one period of the device, as a sound card asks for it.
constexpr int32_t OutputRate = 1100;
constexpr size_t PassFrames = 256;
constexpr int32_t SoundSeconds = 4;
constexpr int32_t Passes = SoundSeconds * OutputRate / static_cast<int32_t>(PassFrames);
static_assert(Passes * AmbientFadeStep >= AmbientSettledVolume - QuietestSoundVolume);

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

// The output and its channels are made once for the run, as the program makes them once at start:
// each input begins with every channel released (its ring emptied, the channel free) and the rest of
// the effects' state as new. Making eight 64 KB rings per input cost more than everything else.
void OpenOutputOnce() {
    static const bool opened = [] {
        InstallSoundDevice(platform::CreateOfflineAudioDevice(OutputRate));
        SoundState& state = TheSoundState();
        state.Reset();
        state.records = RecordOf;
        state.random = [] { return 7; };
        CreateSoundChannels();
        // The channels go before the output they were made on, whatever order the two were made in.
        std::atexit([] {
            DestroySoundChannels();
            InstallSoundDevice(nullptr);
        });
        return state.HasOutput();
    }();
    if (!opened) {
        std::abort();
    }
}

void ResetEffects() {
    SoundState& state = TheSoundState();
    auto channels = std::move(state.channels);
    for (auto& channel : channels) {
        channel->Release();
    }
    state.Reset();
    state.channels = std::move(channels);
    state.records = RecordOf;
    state.random = [] { return 7; };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    OpenOutputOnce();
    const size_t indexBytes = static_cast<size_t>(data[0]) * 12;
    const std::span<const uint8_t> rest(data + 2, size - 2);
    Index = rest.first(indexBytes < rest.size() ? indexBytes : rest.size());
    Records = rest.subspan(Index.size());

    ResetEffects();
    for (int32_t id = 0; id < static_cast<int32_t>(data[0]); ++id) {
        PlaySoundEffect(id, 0, 0, data[1] & 1, data[1] & 0x10, data[1] & 2);
    }
    SetAmbientSound(data[0] / 2);
    std::array<int16_t, 2 * PassFrames> out{};
    for (int32_t pass = 0; pass < Passes; ++pass) {
        TheDirectSound()->Render(out.data(), PassFrames);
        UpdateSound();
    }
    return 0;
}
