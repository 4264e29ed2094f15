// Services of audio and video whose own code is not written yet.
#include "audio/audio_hooks_install.h"
#include "audio/audio_services.h"
#include "audio/audio_settings.h"
#include "audio/server_sounds.h"
#include "core/stub_trace.h"
#include "settings/option_hooks.h"

#include <string>

void ShutdownMusic() {}
void InitMusic() {}
void OnMusicNotify() {}
void StopMusic() {
    RecordStubCall("StopMusic");
}
void SetMusicEnabled(bool enabled) {
    RecordStubCall(enabled ? "SetMusicEnabled 1" : "SetMusicEnabled 0");
}
bool IsMusicEnabled() {
    return true;
}
void CloseMovie() {}
void OpenMovieWindow(const char*, int) {}
void OpenIntroMovieWindow() {
    RecordStubCall("IntroMovieGump");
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

void SetMusicVolume(int) {}

} // namespace

void InstallAudioStubs() {
    OptionHooks& options = TheOptionHooks();
    options.setMusicEnabled = SetMusicEnabled;
    options.setMusicVolume = SetMusicVolume;
}
