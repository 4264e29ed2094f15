#pragma once

// Fills the hooks through which the world model reaches the shell's input.
void InstallShellHooks();
