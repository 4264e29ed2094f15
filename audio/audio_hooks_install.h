#pragma once

// Points the hooks that the floors below declare at the services of audio.
void InstallAudioHooks();
