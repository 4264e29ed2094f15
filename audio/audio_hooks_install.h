#pragma once

// Points the hooks that the floors below declare at the services of audio.
void InstallAudioHooks();
// Points them at the stubs of the services not written yet (audio/stubs.cpp).
void InstallAudioStubs();
