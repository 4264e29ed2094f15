#pragma once

// Points the hooks that the floors below declare at the services of chat and speech.
void InstallChatHooks();
// The same for the services that are still stubs (chat/stubs.cpp).
void InstallChatStubs();
