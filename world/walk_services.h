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
// Frees the previous path and searches one from the player to the point (at most 100 expansions,
// ending within one cell); true when the view's path follower now walks it.
bool StartFollowPath(int32_t x, int32_t y, int32_t z);
// Whether walk requests await the server's answer, and when the last one went out.
bool AreWalkRequestsPending();
uint32_t LastWalkRequestTick();
// Advances the frame counter the standing player's light-carrying bodies are drawn with.
void AdvancePlayerWalkFrameCounter();
