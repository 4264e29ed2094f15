#pragma once

#include "shell/starter_process.h"

#include <string>
#include <vector>

// The launcher may leave a patch command file for the game to carry out before anything starts.
bool PatchFileExists();
// True when the hand-off ran and the game is not to start: the launcher was waited for (or ended),
// the commands carried out, and this process replaced by the launcher.
bool RunPatchHandOff();

// Lets a test see the launcher's start instead of this process being replaced.
using ProgramReplacer = void (*)(const std::string& programPath, const std::vector<std::string>& arguments);
void SetProgramReplacerForTest(ProgramReplacer replacer);
void SetStarterWaitTimesForTest(const StarterWaitTimes& times);
