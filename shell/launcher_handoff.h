#pragma once

// The launcher may leave a patch command file for the game to carry out before anything starts.
bool PatchFileExists();
bool RunPatchHandOff();
