#pragma once

// Fills the hooks through which lower floors reach the window framework.
void InstallUiHooks();
// The stand-ins for the window framework services that are not built yet.
void InstallUiStubs();
