#pragma once

#include <cstdint>

// The player's walk: whether the step being animated runs, and the frame counter of the walk.
bool IsPlayerWalkRunning();
int32_t PlayerWalkFrameCounter();
// Whether the player follows a mobile, and ending that.
bool IsFollowingMobile();
void StopFollowing();
// Queues a step in the walk code's direction; run -1 follows the always-run option.
void QueueWalkRequest(int direction, int run, int move);
// The view anchor: where the player's cell lies on the screen.
void GetViewAnchor(int32_t& x, int32_t& y);
