#pragma once

// Points the hooks that the floors below declare at the services of chat.
void InstallChatHooks();
// Points the display's system lines and the world's texts at the speech display.
void InstallSpeechDisplayHooks();
