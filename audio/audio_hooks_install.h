#pragma once

// Fills the hooks through which lower floors reach audio.
void InstallAudioHooks();
// The stand-ins for the audio services that are not built yet.
void InstallAudioStubs();
