#pragma once

// Points the speech entry line at its overlay window, the party roster and requests, and the staff's
// shard-session commands.
void InstallSpeechEntryHooks();
