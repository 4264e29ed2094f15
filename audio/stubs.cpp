// Services of audio and video whose own code is not written yet.
#include "audio/audio_hooks_install.h"
#include "audio/audio_services.h"
#include "audio/audio_settings.h"
#include "audio/server_sounds.h"
#include "core/stub_trace.h"
#include "settings/option_hooks.h"
#include "world/sound_hooks.h"

#include <string>

void InitSoundDefaults() {}
void ReleaseSoundDefaults() {}
void ShutdownMusic() {}
void InitDirectSound() {}
void InitMusic() {}
void UpdateSound() {}
void OnMusicNotify() {}
void StopMusic() {
    RecordStubCall("StopMusic");
}
void SetMusicEnabled(bool enabled) {
    RecordStubCall(enabled ? "SetMusicEnabled 1" : "SetMusicEnabled 0");
}
void SetSoundEnabled(bool) {}
bool IsMusicEnabled() {
    return true;
}
bool IsSoundEnabled() {
    return true;
}
void CloseMovie() {}
void OpenMovieWindow(const char*, int) {}
void OpenIntroMovieWindow() {
    RecordStubCall("IntroMovieGump");
}

void SetAmbientSound(int32_t sound) {
    RecordStubCall("SetAmbientSound " + std::to_string(sound));
}
void PlayServerMusic(int32_t song) {
    RecordStubCall("PlayServerMusic " + std::to_string(song));
}

void UpdateMusicFade() {
    RecordStubCall("UpdateMusicFade");
}
bool IsMoviePlaying() {
    return false;
}

namespace {

void PlaySoundEffect(int32_t sound, int32_t, int32_t, int32_t, int32_t, int32_t) {
    RecordStubCall("PlaySound " + std::to_string(sound));
}
void PlaySoundEffectAt(int32_t sound, int32_t, int32_t, int32_t, float, int32_t, int32_t, int32_t) {
    RecordStubCall("PlaySoundAtObject " + std::to_string(sound));
}

} // namespace

void SetSoundVolume(int) {}

namespace {

void SetMusicVolume(int) {}

} // namespace

void InstallAudioStubs() {
    WorldSoundHooks& world = TheWorldSoundHooks();
    world.playSound = PlaySoundEffect;
    world.playSoundAtObject = PlaySoundEffectAt;
    OptionHooks& options = TheOptionHooks();
    options.setSoundEnabled = SetSoundEnabled;
    options.setMusicEnabled = SetMusicEnabled;
    options.setSoundVolume = SetSoundVolume;
    options.setMusicVolume = SetMusicVolume;
}
