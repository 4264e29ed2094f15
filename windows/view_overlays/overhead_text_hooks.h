#pragma once

// Fills the world model's and the window list's hooks for overhead texts.
void InstallOverheadTextHooks();
