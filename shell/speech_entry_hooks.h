#pragma once

// Points the speech entry line at its overlay window.
void InstallSpeechEntryHooks();
