#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

// A search over the cells of the loaded terrain that moves only where the walking step test lets
// the player go, so that a found path is one the player can walk.
inline constexpr int32_t MaxPathExpansions = 5000;

struct PathPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

struct PathNode {
    // f = g + h; h the straight-line distance to the goal; g the steps from the start.
    float f = 0;
    float h = 0;
    float g = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    PathNode* parent = nullptr;
    // The nodes reached from this one, first free slot filled.
    std::array<PathNode*, 8> neighbours{};
    // The next node of the open list while the node is in it.
    PathNode* next = nullptr;
    bool closed = false;
};

// The one search: its nodes live until FreePathLists or the next search.
struct PathSearch {
    std::deque<PathNode> nodes;
    std::unordered_map<uint64_t, PathNode*> nodeAt;
    // Sorted by f ascending, newest first among equal f; improved nodes keep their place.
    PathNode* openHead = nullptr;
    int32_t expansions = 0;
    std::vector<PathNode*> propagation;
};

// The goal node, or null when no path is found within the expansions (never more than 5000). A
// node within the tolerance of the goal on x and y and within 8 on z is the goal.
PathNode* FindPath(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY,
                   int32_t goalZ, int32_t maxExpansions, int32_t tolerance);
void FreePathLists();
// Expansions of the last search.
int32_t PathExpansionCount();
// A diagonal step also needs both orthogonal steps beside it, so a path never cuts a corner.
bool CanStepDiagonal(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t& newZ);
// The cells of a found path from its start to the node.
std::vector<PathPoint> PathTo(const PathNode* goal);
// FindPath and PathTo in one: the cells of the path found, or nothing. A search can hold thousands
// of nodes, so they are let go once the path is taken rather than kept until the next search.
std::optional<std::vector<PathPoint>> FindWalkablePath(int32_t startX, int32_t startY, int32_t startZ,
                                                       int32_t goalX, int32_t goalY, int32_t goalZ,
                                                       int32_t maxExpansions, int32_t tolerance);
