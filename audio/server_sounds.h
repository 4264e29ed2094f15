#pragma once

#include <cstdint>

// What the sound packets ask of the audio: the looping ambient sound and the server's music.
void SetAmbientSound(int32_t sound);
void PlayServerMusic(int32_t song);
