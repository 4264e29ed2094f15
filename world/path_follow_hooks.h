#pragma once

#include <span>

struct PathPoint;

// A path was found: the world view's path follower walks it. The view fills it at start-up; an
// empty hook does nothing.
struct PathFollowHooks {
    // The path follower takes a copy of the cells from the start to the goal.
    void (*followPath)(std::span<const PathPoint> path) = nullptr;
};
PathFollowHooks& ThePathFollowHooks();
