/*
 * Plays sound effects on a fixed set of streaming channels and cross-fades the looping ambient
 * sound between two of them. A play request is mapped through the sound table, checked, given a
 * channel and started there. UpdateSound then has to run regularly, because it both refills the
 * rings and moves the fades one step. Everything shares the one SoundState: its fade fields hold
 * channel indices, so whatever takes over or frees a channel must also drop the index that pointed
 * to it. InitSoundDefaults comes before CreateSoundChannels, since it wipes the state, and the
 * channels must go before the device does.
 */
#include "audio/sound_effects.h"
#include "core/hook_tables.h"
#include "core/missing_resources.h"
#include "settings/option_values.h"

#include "audio/audio_services.h"
#include "audio/server_sounds.h"
#include "audio/sound_device.h"
#include "audio/sound_device_owner.h"
#include "platform/audio_device.h"
#include "resources/def_tables.h"
#include "resources/indexed_records.h"
#include "settings/options.h"
#include "world/player_mobile.h"
#include "world/terrain_window.h"
#include "world/world_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t SoundIndexFile = 7;
constexpr int32_t SoundDataFile = 8;
constexpr int32_t RecordHeaderBytes = 40;
// Distance in tiles at which a sound at volume scale 1 reaches the quietest volume; PlaceSound
// also measures pan by it.
constexpr float ListeningRange = 18.0F;

int DefaultRandom() {
    return std::rand();
}

// The stored setting may lie outside 0 to 255, so it is clamped here: 300 gives 1.0, 128 gives
// about 0.502.
float VolumeFactor(const SoundState& state) {
    return static_cast<float>(std::clamp(state.soundVolume, 0, 255)) / 255.0F;
}

// The channel a new sound takes: one already playing it, a free one, or the quietest.
int32_t ChooseChannel(const SoundState& state, int32_t soundId, bool allowDuplicate) {
    if (!allowDuplicate) {
        for (int32_t i = 0; i < SoundChannelCount; ++i) {
            const auto& channel = state.channels[i];
            if (channel->HasBuffer() && channel->SoundId() == soundId) {
                return i;
            }
        }
    }
    // A free channel without a buffer is passed over, because a sound started on it could not be
    // heard.
    for (int32_t i = 0; i < SoundChannelCount; ++i) {
        if (state.channels[i]->HasBuffer() && state.channels[i]->IsFree()) {
            return i;
        }
    }
    int32_t chosen = NoChannel;
    // Device volumes run from 0 downwards, so starting at 0 and comparing with <= lets even a
    // full-volume channel be taken. Among equals the highest index wins: -300, -900, -900 picks
    // the third.
    int32_t lowest = 0;
    for (int32_t i = 0; i < SoundChannelCount; ++i) {
        const auto& channel = state.channels[i];
        // The current ambient loop is never given up to make room, although it is usually among
        // the quietest. A loop that is fading out may be taken.
        if (i == state.fadeInChannel || !channel->HasBuffer()) {
            continue;
        }
        if (channel->DeviceVolume() <= lowest) {
            lowest = channel->DeviceVolume();
            chosen = i;
        }
    }
    return chosen;
}

// Picks a playing rate up to pitchRange - 1 percent above or below the normal one. With a range of
// 10 and a first draw of 5, the spread is 1102 Hz and the second draw chooses between 23150 and
// 20946. A range of 0 or less returns 0, which Start reads as the normal rate.
int32_t PitchSpread(SoundState& state, int32_t pitchRange) {
    if (pitchRange <= 0) {
        return 0;
    }
    const int r = state.random() % pitchRange;
    const auto spread = static_cast<int32_t>(r * 0.01 * SoundChannel::SampleRate);
    return state.random() % 2 == 1 ? SoundChannel::SampleRate + spread : SoundChannel::SampleRate - spread;
}

void ApplyVolumeFactor(SoundState& state) {
    const float factor = VolumeFactor(state);
    for (auto& channel : state.channels) {
        if (channel && channel->HasBuffer()) {
            channel->SetVolumeFactor(factor);
            channel->SetDeviceVolume(SoundVolumeToAttenuation(channel->DeviceVolume(), factor));
        }
    }
}

// Turns a fade index into a channel, giving null for NoChannel and for channels that are not
// created, so the fade code needs a single test.
SoundChannel* ChannelAt(SoundState& state, int32_t index) {
    if (index < 0 || index >= SoundChannelCount || !state.channels[index]) {
        return nullptr;
    }
    return state.channels[index].get();
}

} // namespace

void SoundState::Reset() {
    *this = SoundState{};
}

SoundState& TheSoundState() {
    return ContextObject<SoundState>();
}

// Scales loudness linearly between silence at -2500 and full at 0, then truncates towards zero.
// Volume -1000 at factor 0.5 gives -2500 * (1 - 0.5 * 0.6) = -1750. Volume -2500 stays -2500 at
// whatever factor, and factor 0 turns every volume into -2500.
int32_t SoundVolumeToAttenuation(int32_t volume, float factor) {
    const double attenuation = -2500.0 * (1.0 - factor * (1.0 + volume / 2500.0));
    return static_cast<int32_t>(attenuation);
}

SoundPlacement PlaceSound(int32_t x, int32_t y, int32_t listenerX, int32_t listenerY, float volumeScale,
                          bool reverseSpeakers) {
    SoundPlacement placement;
    const float distance = static_cast<float>(WrapDistance(x, y, listenerX, listenerY));
    // Loudness falls in a straight line with distance: 9 tiles at scale 1 give -1250, and from 18
    // tiles on the result stays at -2500.
    placement.volume =
        static_cast<int32_t>(std::min(distance / ListeningRange, 1.0F) * volumeScale * QuietestSoundVolume);
    // Screen right lies along x - y; halve it to tiles across the screen before scaling.
    const float across = static_cast<float>((x - y) - (listenerX - listenerY)) / 2.0F / ListeningRange;
    // A sound 9 tiles further along x than the listener, at the same y, gives across = 0.25 and a
    // pan of 625; the clamp holds pan within -2500 to 2500.
    placement.pan = static_cast<int32_t>(std::clamp(across, -1.0F, 1.0F) * 2500.0F);
    if (reverseSpeakers) {
        placement.pan = -placement.pan;
    }
    return placement;
}

std::span<const uint8_t> SoundRecordData(int32_t soundId) {
    int32_t length = 0;
    int32_t extra = 0;
    const uint8_t* record = GetIndexedRecord(SoundIndexFile, SoundDataFile, soundId, &length, &extra);
    // The length counts the header too, so a record of 40 bytes or fewer has no samples and is
    // treated like an absent one.
    if (record == nullptr || length <= RecordHeaderBytes) {
        return {};
    }
    return {record + RecordHeaderBytes, static_cast<size_t>(length - RecordHeaderBytes)};
}

void CreateSoundChannels() {
    SoundState& state = TheSoundState();
    platform::AudioDevice* device = TheDirectSound();
    if (device == nullptr || state.HasOutput()) {
        return;
    }
    // Only empty hooks are filled, so a record source or dice set beforehand survive. The source
    // must be set before the loop below, which hands it to each channel.
    if (state.records == nullptr) {
        state.records = SoundRecordData;
    }
    if (state.random == nullptr) {
        state.random = DefaultRandom;
    }
    for (auto& channel : state.channels) {
        channel = std::make_unique<SoundChannel>(*device, state.records);
    }
    // The channels exist even with sound off, so SetSoundEnabled can later turn the output on
    // without creating them.
    if (!state.soundOn) {
        device->SetOutputPlaying(false);
        return;
    }
    ApplyVolumeFactor(state);
    device->SetOutputPlaying(true);
}

void DestroySoundChannels() {
    for (auto& channel : TheSoundState().channels) {
        channel.reset();
    }
}

int32_t PlaySoundEffect(int32_t soundId, int32_t pan, int32_t volume, int32_t loop, int32_t pitchRange,
                        int32_t allowDuplicate) {
    SoundState& state = TheSoundState();
    // The range check comes after the table, so an id above HighestSoundId still plays if the
    // table maps it to one within range.
    if (const DefTable* table = DefTables::Get(DefTableSlot::Sound);
        table != nullptr && soundId >= 0 && soundId <= 0xFFFF &&
        table->Contains(static_cast<uint16_t>(soundId))) {
        soundId = table->Lookup(static_cast<uint16_t>(soundId), static_cast<uint32_t>(soundId));
    }
    if (!state.soundOn || soundId < 0 || soundId > HighestSoundId) {
        return NoChannel;
    }
    // Asked whether the installation holds the sound even without an output to play it on, so that a
    // run without sound still finds the sounds it lacks.
    if (IsReportingMissing(ResourceKind::Sound) &&
        (state.records != nullptr ? state.records : SoundRecordData)(soundId).size() < 2) {
        NoteMissingResource(ResourceKind::Sound, soundId);
    }
    if (!state.HasOutput()) {
        return NoChannel;
    }
    const int32_t index = ChooseChannel(state, soundId, allowDuplicate != 0);
    if (index == NoChannel) {
        return NoChannel;
    }
    // The sound is already running there, so it goes on undisturbed and the new pan, volume and
    // loop are not applied.
    if (!allowDuplicate && state.channels[index]->SoundId() == soundId) {
        return index;
    }
    // Fewer than two bytes hold no 16-bit sample. Testing this before the fade indices are touched
    // leaves the chosen channel and its fade as they were when the sound cannot play.
    if (state.records(soundId).size() < 2) {
        return NoChannel;
    }
    const int32_t frequency = PitchSpread(state, pitchRange);
    // The channel now belongs to the new sound; with the index left in place, UpdateSound would go
    // on changing its volume and release it at the end of the fade.
    if (index == state.fadeOutChannel) {
        state.fadeOutChannel = NoChannel;
    }
    if (index == state.fadeInChannel) {
        state.fadeInChannel = NoChannel;
    }
    SoundChannel& channel = *state.channels[index];
    channel.Start(soundId, pan, SoundVolumeToAttenuation(volume, channel.VolumeFactor()), loop != 0,
                  frequency, channel.VolumeFactor());
    return index;
}

int32_t PlaySoundEffectAt(int32_t soundId, int32_t x, int32_t y, int32_t, float volumeScale, int32_t loop,
                          int32_t pitchRange, int32_t allowDuplicate) {
    // Without a player the listener is put at the sound's own position, which centres it.
    int32_t listenerX = x;
    int32_t listenerY = y;
    if (const PlayerMobile* player = ThePlayer()) {
        listenerX = player->x;
        listenerY = player->y;
    }
    const SoundPlacement placement =
        PlaceSound(x, y, listenerX, listenerY, volumeScale, TheSoundState().reverseSpeakers);
    return PlaySoundEffect(soundId, placement.pan, placement.volume, loop, pitchRange, allowDuplicate);
}

// Plays once at normal pitch; a sound that is already on a channel is not started again.
void PlaySimpleSoundEffect(int32_t soundId, int32_t pan, int32_t volume) {
    if (TheSoundState().soundOn) {
        PlaySoundEffect(soundId, pan, volume, 0, 0, 0);
    }
}

// The settings are copied after Reset, which would otherwise overwrite them. Reset also drops the
// record source and dice, so replacements have to be set after this call.
void InitSoundDefaults() {
    SoundState& state = TheSoundState();
    DestroySoundChannels();
    state.Reset();
    state.soundOn = TheOptionValues().sound;
    state.soundVolume = TheOptionValues().soundVol;
    state.reverseSpeakers = TheOptionValues().reverseSpeakers;
}

void ReleaseSoundDefaults() {
    DestroySoundChannels();
    TheSoundState().Reset();
    // The music has let go of the output already: its exit handler runs before this one.
    InstallSoundDevice(nullptr);
}

// Makes the given loop the ambient sound while the previous one fades out. The id is cut to 16
// bits, so -1 becomes 0xFFFF, which like 0 means no ambient.
void SetAmbientSound(int32_t sound) {
    SoundState& state = TheSoundState();
    const auto id = static_cast<uint16_t>(sound);
    if (id == state.ambientId) {
        return;
    }
    // Going back to the loop that is still fading out only exchanges the two roles. If it had sunk
    // to -2400 while the other had risen to -2300, each turns round from there, with no restart
    // and no jump in volume.
    if (id == state.fadeOutId && id != 0 && id != 0xFFFF && state.fadeOutChannel != NoChannel) {
        std::swap(state.ambientId, state.fadeOutId);
        std::swap(state.fadeInChannel, state.fadeOutChannel);
        std::swap(state.fadeInVolume, state.fadeOutVolume);
        return;
    }
    // A loop still fading out when the ambient changes again is let go, not left looping unowned.
    if (SoundChannel* displaced = ChannelAt(state, state.fadeOutChannel)) {
        displaced->Release();
    }
    state.fadeOutId = state.ambientId;
    state.fadeOutChannel = state.fadeInChannel;
    state.fadeInChannel = NoChannel;
    state.fadeOutVolume = state.fadeInVolume;
    state.ambientId = id;
    state.fadeInVolume = QuietestSoundVolume;
    if (id == 0 || id == 0xFFFF) {
        return;
    }
    // Kept in a local because PlaySoundEffect clears fadeOutChannel when it takes that channel.
    // The new ambient can land on the old one's channel by taking it over, or because the table
    // maps both ids to the same sound. The channel then only rises, and the fade-out is dropped.
    const int32_t fadeOut = state.fadeOutChannel;
    state.fadeInChannel = PlaySoundEffect(id, 0, QuietestSoundVolume, 1, 0, 0);
    if (state.fadeInChannel != NoChannel && state.fadeInChannel == fadeOut) {
        state.fadeOutId = 0;
        state.fadeOutChannel = NoChannel;
        state.fadeOutVolume = -10000;
    }
}

// Must be called more often than a ring half lasts, about 0.74 s at 22048 Hz and less at a raised
// pitch, or the ring repeats old samples.
void UpdateSound() {
    SoundState& state = TheSoundState();
    if (!state.soundOn || !state.HasOutput()) {
        return;
    }
    for (auto& channel : state.channels) {
        channel->Refill();
    }
    if (SoundChannel* fading = ChannelAt(state, state.fadeOutChannel)) {
        // From the settled -2200 a loop needs 15 calls to reach -2500, where it is released.
        state.fadeOutVolume -= AmbientFadeStep;
        if (state.fadeOutVolume <= QuietestSoundVolume) {
            // The faded loop is over: its channel is freed, so it cannot come back at its last volume.
            fading->Release();
            state.fadeOutVolume = -10000;
            state.fadeOutId = 0;
            state.fadeOutChannel = NoChannel;
        } else {
            fading->SetDeviceVolume(SoundVolumeToAttenuation(state.fadeOutVolume, fading->VolumeFactor()));
        }
    }
    if (SoundChannel* rising = ChannelAt(state, state.fadeInChannel)) {
        // Rises from -2500 to -2200 in 15 calls and stays there. The device volume is worked out
        // from the unscaled fade volume on every call, so a changed volume factor reaches the
        // ambient loop as well.
        state.fadeInVolume = std::min(state.fadeInVolume + AmbientFadeStep, AmbientSettledVolume);
        rising->SetDeviceVolume(SoundVolumeToAttenuation(state.fadeInVolume, rising->VolumeFactor()));
    }
}

void SetSoundVolume(int volume) {
    SoundState& state = TheSoundState();
    state.soundVolume = volume;
    if (state.HasOutput()) {
        ApplyVolumeFactor(state);
    }
}

void SetSoundEnabled(bool enabled) {
    SoundState& state = TheSoundState();
    // Set before the ambient is started below, since PlaySoundEffect refuses while sound is off.
    state.soundOn = enabled;
    platform::AudioDevice* device = TheDirectSound();
    if (enabled) {
        if (state.HasOutput() && device != nullptr) {
            ApplyVolumeFactor(state);
            device->SetOutputPlaying(true);
        }
        // An ambient chosen while sound was off has an id but no channel. It starts here at the
        // stored fade volume, and UpdateSound raises it from there.
        if (state.ambientId != 0 && state.ambientId != 0xFFFF && state.fadeInChannel == NoChannel) {
            state.fadeInChannel = PlaySoundEffect(state.ambientId, 0, state.fadeInVolume, 1, 0, 0);
        }
        return;
    }
    // With the outgoing id cleared, a later SetAmbientSound cannot swap back to a loop that was
    // stopped here.
    state.fadeOutId = 0;
    state.fadeOutVolume = -10000;
    if (SoundChannel* fading = ChannelAt(state, state.fadeOutChannel)) {
        fading->StopBuffer();
    }
    state.fadeOutChannel = NoChannel;
    state.fadeInVolume = QuietestSoundVolume;
    if (state.HasOutput() && device != nullptr) {
        for (auto& channel : state.channels) {
            channel->StopBuffer();
        }
        device->SetOutputPlaying(false);
    }
}

bool IsSoundEnabled() {
    return TheSoundState().soundOn;
}
