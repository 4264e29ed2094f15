#pragma once

// Audio services the option setters and the game tick call.
void SetSoundVolume(int volume);
void SetMusicVolume(int volume);
void UpdateMusicFade();
bool IsMoviePlaying();
