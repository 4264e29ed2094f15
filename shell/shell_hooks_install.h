#pragma once

// Fills the hooks through which lower floors reach the shell's targeting and mouse capture.
void InstallShellHooks();
