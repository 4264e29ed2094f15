#pragma once

// Fills the hooks through which lower floors reach the game windows.
void InstallWindowsHooks();
// The stand-ins for the game windows that are not built yet.
void InstallWindowsStubs();
