#pragma once

// Points the speech entry line at its overlay window and the staff's shard-session commands.
void InstallSpeechEntryHooks();
