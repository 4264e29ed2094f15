#pragma once

// Fills the world model's and the window list's hooks for graphical effects, their sequences, the
// weather and the name plates.
void InstallEffectHooks();
