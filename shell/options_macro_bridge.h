#pragma once

// Gives the options window's macro editor the live macro list, the macros file and the captured key.
void InstallOptionsMacroHooks();
