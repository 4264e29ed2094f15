#pragma once

// Points the hooks and openers that the window list declares at the game windows.
void InstallWindowsHooks();
// The same for the game windows not built yet, at their stand-ins in windows/stubs.cpp.
void InstallWindowsStubs();
