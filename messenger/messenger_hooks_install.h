#pragma once

// Points the hooks that the floors below declare at the messenger.
void InstallMessengerHooks();
