#pragma once

// Audio and movie services the start-up, the main loop and the shutdown call.
void InitSoundDefaults();
void ReleaseSoundDefaults();
void ShutdownMusic();
void InitDirectSound();
void InitMusic();
void UpdateSound();
void OnMusicNotify();
void StopMusic();
void SetMusicEnabled(bool enabled);
void SetSoundEnabled(bool enabled);
// 0 to 255.
void SetSoundVolume(int volume);
bool IsMusicEnabled();
bool IsSoundEnabled();
// Opens the movie window on a movie file; the chain value says what follows it.
void OpenMovieWindow(const char* fileName, int chainValue);
// The intro movie, from the login screens' button.
void OpenIntroMovieWindow();
