#pragma once

// Fills the hooks through which lower floors reach the world view.
void InstallViewHooks();
// The stand-ins for the world view services that are not built yet.
void InstallViewStubs();
