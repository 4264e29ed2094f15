#pragma once

// Fills the hooks through which lower floors reach chat and speech.
void InstallChatHooks();
// The stand-ins for the chat services that are not built yet.
void InstallChatStubs();
