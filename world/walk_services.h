#pragma once

#include <cstdint>

// The player's walk: whether the step being animated runs, and the frame counter of the walk.
bool IsPlayerWalkRunning();
int32_t PlayerWalkFrameCounter();
