/*
 * An A* search over x, y, z cells, sharing the one PathSearch in the world model. FindPath takes
 * the open node with the lowest f, and ExpandPathNode tries its eight directions and records each
 * cell the step test allows. The deque owns the nodes, and since it grows without moving them, the
 * map, the open list and the parent links can hold plain pointers. Those pointers end with
 * FreePathLists, so a path must be copied out before it.
 */
#include "world/path_search.h"

#include "world/directions.h"
#include "world/step_test.h"
#include "world/world_model.h"
#include "world/world_startup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t GoalHeightTolerance = 8;

PathSearch& Search() {
    return TheWorldModel().pathSearch;
}

// Packs x into the top 24 bits, y into the next 24 and z into the low 16: (1, 2, 3) gives
// 0x10000020003. The masks keep a negative value's sign bits out of its neighbours, so z -5
// becomes 0xFFFB.
uint64_t CellKey(int32_t x, int32_t y, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0xFFFFFF) << 40) |
           (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0xFFFFFF) << 16) |
           (static_cast<uint64_t>(static_cast<uint32_t>(z) & 0xFFFF));
}

float DistanceToGoal(int32_t x, int32_t y, int32_t z, const PathPoint& goal) {
    const int32_t dx = x - goal.x;
    const int32_t dy = y - goal.y;
    const int32_t dz = z - goal.z;
    return std::sqrt(static_cast<float>(dz * dz + dy * dy + dx * dx));
}

void AddNeighbour(PathNode& node, PathNode* neighbour) {
    // Slots fill from the front and are not emptied during a search, so the first null ends the
    // list. Eight are enough, as a node is expanded once and has eight directions.
    for (PathNode*& slot : node.neighbours) {
        if (slot == neighbour) {
            return;
        }
        if (slot == nullptr) {
            slot = neighbour;
            return;
        }
    }
}

void InsertIntoOpenList(PathNode* node) {
    // Walks the links rather than the nodes, so inserting at the head needs no case of its own.
    // Among f 5, 7, 7 a new 7 lands right after the 5.
    PathNode** link = &Search().openHead;
    while (*link != nullptr && (*link)->f < node->f) {
        link = &(*link)->next;
    }
    node->next = *link;
    *link = node;
}

bool Relax(PathNode& from, PathNode& neighbour) {
    // Only a strictly lower cost counts, which is what lets the propagation end. From g 3, a
    // neighbour at 6 drops to 4 and one at 4 stays.
    if (neighbour.g <= from.g + 1) {
        return false;
    }
    neighbour.parent = &from;
    neighbour.g = from.g + 1;
    neighbour.f = neighbour.g + neighbour.h;
    return true;
}

// An improved closed node passes its lower cost on to the nodes reached from it; open-list places
// stay as they are.
void PropagatePathCost(PathNode& node) {
    std::vector<PathNode*>& stack = Search().propagation;
    stack.clear();
    stack.push_back(&node);
    while (!stack.empty()) {
        PathNode* from = stack.back();
        stack.pop_back();
        for (PathNode* neighbour : from->neighbours) {
            if (neighbour != nullptr && Relax(*from, *neighbour)) {
                stack.push_back(neighbour);
            }
        }
    }
}

void AddOrUpdatePathNode(PathNode& parent, int32_t x, int32_t y, int32_t z, const PathPoint& goal) {
    PathSearch& search = Search();
    // g counts whole steps from 0, so truncating leaves it unchanged.
    const float g = std::trunc(parent.g) + 1;
    const auto found = search.nodeAt.find(CellKey(x, y, z));
    if (found != search.nodeAt.end()) {
        PathNode& node = *found->second;
        AddNeighbour(parent, &node);
        if (g < node.g) {
            node.parent = &parent;
            node.g = g;
            node.f = g + node.h;
            // A closed node has already given its old cost to its neighbours; an open one has not
            // been expanded and has none to tell.
            if (node.closed) {
                PropagatePathCost(node);
            }
        }
        return;
    }
    PathNode& node = search.nodes.emplace_back();
    node.parent = &parent;
    node.x = x;
    node.y = y;
    node.z = z;
    node.g = g;
    node.h = DistanceToGoal(x, y, z, goal);
    node.f = node.g + node.h;
    search.nodeAt.emplace(CellKey(x, y, z), &node);
    InsertIntoOpenList(&node);
    AddNeighbour(parent, &node);
}

void ExpandPathNode(PathNode& node, const PathPoint& goal) {
    for (int32_t direction = 0; direction < 8; ++direction) {
        const int32_t x = node.x + StepDeltaX[direction];
        const int32_t y = node.y + StepDeltaY[direction];
        int32_t z = 0;
        // Odd directions are the diagonals. CanStepDiagonal takes the cell stepped from, CanStepTo
        // the cell stepped onto; both take the z of the start and give the new one in z.
        const bool passable = (direction & 1) != 0 ? CanStepDiagonal(node.x, node.y, node.z, direction, z)
                                                   : CanStepTo(x, y, node.z, direction, z);
        if (passable) {
            AddOrUpdatePathNode(node, x, y, z, goal);
        }
    }
}

} // namespace

void InitPathSearch() {
    TheWorldModel().pathSearch = {};
}

void ReleasePathSearch() {
    TheWorldModel().pathSearch = {};
}

// Leaves the expansion count, so PathExpansionCount still answers after FindWalkablePath has freed
// the nodes.
void FreePathLists() {
    PathSearch& search = Search();
    search.nodeAt.clear();
    search.nodes.clear();
    search.openHead = nullptr;
}

int32_t PathExpansionCount() {
    return Search().expansions;
}

bool CanStepDiagonal(int32_t x, int32_t y, int32_t z, int32_t direction, int32_t& newZ) {
    int32_t sideZ = 0;
    // Direction 7 has the sides 6 and 8. The delta tables are read at 8 itself and so need an
    // entry there, while the step test gets 8 & 7 = 0.
    for (const int32_t side : {direction - 1, direction + 1}) {
        if (!CanStepTo(x + StepDeltaX[static_cast<size_t>(side)], y + StepDeltaY[static_cast<size_t>(side)],
                       z, side & 7, sideZ)) {
            return false;
        }
    }
    return CanStepTo(x + StepDeltaX[static_cast<size_t>(direction)],
                     y + StepDeltaY[static_cast<size_t>(direction)], z, direction, newZ);
}

PathNode* FindPath(int32_t startX, int32_t startY, int32_t startZ, int32_t goalX, int32_t goalY,
                   int32_t goalZ, int32_t maxExpansions, int32_t tolerance) {
    // Nodes returned by an earlier search end here.
    FreePathLists();
    PathSearch& search = Search();
    search.expansions = 0;
    const PathPoint goal{goalX, goalY, goalZ};
    PathNode& start = search.nodes.emplace_back();
    start.x = startX;
    start.y = startY;
    start.z = startZ;
    start.h = start.f = DistanceToGoal(startX, startY, startZ, goal);
    search.nodeAt.emplace(CellKey(startX, startY, startZ), &start);
    search.openHead = &start;
    while (PathNode* node = search.openHead) {
        search.openHead = node->next;
        node->next = nullptr;
        node->closed = true;
        ++search.expansions;
        // Tested before the goal: with maxExpansions 100 the 101st node taken ends the search even
        // if it is the goal, and with 0 not even the start is accepted.
        if (search.expansions > maxExpansions || search.expansions > MaxPathExpansions) {
            return nullptr;
        }
        if (std::abs(node->x - goalX) <= tolerance && std::abs(node->y - goalY) <= tolerance &&
            std::abs(node->z - goalZ) <= GoalHeightTolerance) {
            return node;
        }
        ExpandPathNode(*node, goal);
    }
    return nullptr;
}

std::vector<PathPoint> PathTo(const PathNode* goal) {
    std::vector<PathPoint> path;
    // The start's g of 0 cannot be improved, so its parent stays null and ends the walk. A null
    // goal gives an empty path.
    for (const PathNode* node = goal; node != nullptr; node = node->parent) {
        path.push_back({node->x, node->y, node->z});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::vector<PathPoint>> FindWalkablePath(int32_t startX, int32_t startY, int32_t startZ,
                                                       int32_t goalX, int32_t goalY, int32_t goalZ,
                                                       int32_t maxExpansions, int32_t tolerance) {
    const PathNode* goal = FindPath(startX, startY, startZ, goalX, goalY, goalZ, maxExpansions, tolerance);
    std::optional<std::vector<PathPoint>> path;
    if (goal != nullptr) {
        path = PathTo(goal);
    }
    FreePathLists();
    return path;
}
