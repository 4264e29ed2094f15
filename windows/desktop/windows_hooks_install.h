#pragma once

// Points the hooks that the floors below declare at the services of the game windows.
void InstallWindowsHooks();
