#pragma once

#include <cstdint>

// The macro bindings the key path searches before anything else.
int32_t FindMacroForKey(uint32_t virtualKey, bool ctrl, bool alt, bool shift);
void RunMacro(int32_t index);

// The macros file of the current character, read at start and freed at exit.
void LoadMacros();
void FreeMacros();
// Writes the macro list to the current character's macros file when it was read or the list changed;
// a file that was there but could not be read is never written over. False when the list could not be
// saved.
bool SaveMacros();
// Plays the running macros one step further; once per world pass.
void StepMacros();
