#pragma once

// Points the hooks that the floors below declare at the messenger.
void InstallMessengerHooks();
// Points the messaging line handler at the messenger windows.
void InstallMessengerWindowHooks();
