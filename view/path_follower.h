#pragma once

#include "world/path_search.h"

#include <cstdint>
#include <span>
#include <vector>

// Walks a found path one request per world pass: a request that only turns the player when the
// next cell lies in a new direction, then the step.
struct PathFollowerState {
    bool active = false;
    // The cells from the start to the goal; current is the cell the player stands on.
    std::vector<PathPoint> cells;
    size_t current = 0;
    // The direction the player faces at the current cell, -1 for none.
    int32_t direction = -1;
};
PathFollowerState& ThePathFollower();

// Takes a copy of a path and starts following it, facing the player's direction.
void FollowPathInView(std::span<const PathPoint> path);
void StopPathFollower();
// Searches a path to the object under a view point and starts following it.
void PathToClickedTile(int32_t x, int32_t y);
