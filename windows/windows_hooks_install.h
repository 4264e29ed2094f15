#pragma once

// Points the hooks that the floors below declare at the services of the game windows.
void InstallWindowsHooks();
// Points them at the stubs of the services not written yet (windows/stubs.cpp).
void InstallWindowsStubs();
