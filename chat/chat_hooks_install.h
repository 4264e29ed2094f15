#pragma once

// Points the hooks that the lower floors declare at chat and speech.
void InstallChatHooks();
// The same for the parts of chat not built yet, at their stand-ins in chat/stubs.cpp.
void InstallChatStubs();
