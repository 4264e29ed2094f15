/*
 * Runs FindPath over small pieces of land and checks the route, the refusals and the limits.
 * FindPath takes the start, the goal, a maximum number of expansions and a tolerance, and returns
 * the goal node or null; PathTo turns that node's chain of parents into points from start to goal.
 * Land and walls must be placed before the search, since cells without loaded land cannot be
 * entered. The search is held to the same step tests that decide where the player can walk.
 */
#include "tests/world/terrain_fixture.h"

#include "world/directions.h"
#include "world/path_search.h"
#include "world/step_test.h"

#include <cstdlib>

namespace {

using PathSearchTest = TerrainFixture;

// Drops the heights, so that a route over flat ground can be compared by its cells alone.
std::vector<std::pair<int32_t, int32_t>> Cells(const std::vector<PathPoint>& path) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const PathPoint& point : path) {
        cells.emplace_back(point.x, point.y);
    }
    return cells;
}

// Gives -1 when the cells are not neighbours, and also when they are the same cell. The caller
// must check for that before using the result, as it selects the kind of step test.
int32_t DirectionBetween(const PathPoint& from, const PathPoint& to) {
    for (int32_t direction = 0; direction < 8; ++direction) {
        if (from.x + StepDeltaX[static_cast<size_t>(direction)] == to.x &&
            from.y + StepDeltaY[static_cast<size_t>(direction)] == to.y) {
            return direction;
        }
    }
    return -1;
}

TEST_F(PathSearchTest, AGoalAtTheStartIsTheStartAfterOneExpansion) {
    PlaceFlatArea(0, 0, 4, 4);
    const PathNode* goal = FindPath(2, 2, 0, 2, 2, 0, 100, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->parent, nullptr);
    EXPECT_EQ(PathExpansionCount(), 1);
}

TEST_F(PathSearchTest, OpenGroundGivesTheStraightLine) {
    PlaceFlatArea(0, 0, 10, 10);
    const PathNode* goal = FindPath(1, 5, 0, 4, 5, 0, 500, 0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(Cells(PathTo(goal)),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}}));
}

TEST_F(PathSearchTest, APathGoesAroundAWallWithStepsThePlayerCanWalk) {
    PlaceFlatArea(0, 0, 20, 20);
    // The wall covers y 2 to 18 of land that runs from 0 to 20, which leaves two open rows at each
    // end.
    for (int32_t y = 2; y <= 18; ++y) {
        PlaceStatic(10, y, 0, Wall);
    }
    const PathNode* goal = FindPath(5, 10, 0, 15, 10, 0, 5000, 0);
    ASSERT_NE(goal, nullptr);
    const std::vector<PathPoint> path = PathTo(goal);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(Cells({path.front()}).front(), (std::pair<int32_t, int32_t>{5, 10}));
    EXPECT_EQ(Cells({path.back()}).front(), (std::pair<int32_t, int32_t>{15, 10}));
    for (size_t i = 1; i < path.size(); ++i) {
        const int32_t direction = DirectionBetween(path[i - 1], path[i]);
        ASSERT_GE(direction, 0) << "steps are to neighbouring cells";
        EXPECT_FALSE(path[i].x == 10 && path[i].y >= 2 && path[i].y <= 18) << "never through the wall";
        int32_t z = 0;
        // Odd directions are diagonal. CanStepDiagonal takes the cell being left, because the
        // cells beside the diagonal matter too, while CanStepTo takes the cell being entered. Both
        // start from the previous height and write the new one to z.
        const bool walkable = (direction & 1) != 0
                                  ? CanStepDiagonal(path[i - 1].x, path[i - 1].y, path[i - 1].z, direction, z)
                                  : CanStepTo(path[i].x, path[i].y, path[i - 1].z, direction, z);
        EXPECT_TRUE(walkable) << i;
        EXPECT_EQ(z, path[i].z);
    }
    // From y 10 the nearest open row is y 1, 9 steps away, and the way back takes 9 more. That
    // makes 18 steps and 19 points, since the path includes its start; the sideways distance of 5
    // on each side fits into the diagonals.
    EXPECT_GE(path.size(), 19u) << "round one end of the wall: 9 steps there and 9 back at least";
}

TEST_F(PathSearchTest, AnUnreachableTargetIsRefused) {
    PlaceFlatArea(0, 0, 20, 20);
    // The four sides share their corners and close a ring around (10, 10), so a diagonal step
    // cannot slip in either.
    for (int32_t i = 8; i <= 12; ++i) {
        PlaceStatic(i, 8, 0, Wall);
        PlaceStatic(i, 12, 0, Wall);
        PlaceStatic(8, i, 0, Wall);
        PlaceStatic(12, i, 0, Wall);
    }
    EXPECT_EQ(FindPath(2, 2, 0, 10, 10, 0, 5000, 0), nullptr);
    EXPECT_EQ(FindPath(2, 2, 0, 30, 30, 0, 5000, 0), nullptr) << "cells outside the loaded land";
}

TEST_F(PathSearchTest, ADiagonalGoalWithOneSideBlockedIsReachedThroughTheOtherSide) {
    using Cell = std::pair<int32_t, int32_t>;
    for (const auto& [blocked, through] :
         {std::pair{Cell{5, 4}, Cell{6, 5}}, std::pair{Cell{6, 5}, Cell{5, 4}}}) {
        // Clears the wall of the previous pass. Without it both side cells would be blocked in the
        // second pass and no path would exist.
        ResetWorldModel();
        // Just four cells of land, so the sole ways from (5, 5) to (6, 4) are the diagonal and the
        // two side cells. One blocked side forbids the diagonal, which leaves two straight steps.
        PlaceFlatArea(5, 4, 6, 5);
        PlaceStatic(blocked.first, blocked.second, 0, Wall);
        const PathNode* goal = FindPath(5, 5, 0, 6, 4, 0, 100, 0);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(Cells(PathTo(goal)), (std::vector<Cell>{{5, 5}, through, {6, 4}}));
    }
}

TEST_F(PathSearchTest, ADiagonalGoalWithBothSidesBlockedIsNotReached) {
    PlaceFlatArea(5, 4, 6, 5);
    PlaceStatic(5, 4, 0, Wall);
    PlaceStatic(6, 5, 0, Wall);
    EXPECT_EQ(FindPath(5, 5, 0, 6, 4, 0, 100, 0), nullptr);
}

struct HeightCase {
    int32_t goalZ;
    bool found;
};

class GoalHeight : public TerrainFixture, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(GoalHeight, AGoalWithin8OfTheSurfaceIsFound) {
    PlaceFlatArea(0, 0, 6, 0);
    EXPECT_EQ(FindPath(0, 0, 0, 6, 0, GetParam().goalZ, 500, 0) != nullptr, GetParam().found);
}

// The limit is inclusive and the same in both directions: 8 above or below the surface is accepted
// and 9 is not.
INSTANTIATE_TEST_SUITE_P(Table, GoalHeight,
                         ::testing::Values(HeightCase{8, true}, HeightCase{9, false}, HeightCase{-8, true},
                                           HeightCase{-9, false}));

struct LimitCase {
    int32_t corridor;
    int32_t maxExpansions;
    bool found;
};

class ExpansionLimit : public TerrainFixture, public ::testing::WithParamInterface<LimitCase> {};

// A corridor one cell wide: reaching its far end takes one expansion per cell.
TEST_P(ExpansionLimit, TheSearchStopsAfterItsExpansions) {
    const LimitCase c = GetParam();
    PlaceFlatArea(0, 0, c.corridor, 0);
    EXPECT_EQ(FindPath(0, 0, 0, c.corridor, 0, 0, c.maxExpansions, 0) != nullptr, c.found);
}

// The land runs from 0 to the corridor value inclusive, so 100 means 101 cells, and 100 expansions
// fall one short. A corridor of 5000 has 5001 cells and fails although 6000 expansions are
// allowed, so a second limit of 5000 applies whatever the caller asks for.
INSTANTIATE_TEST_SUITE_P(Table, ExpansionLimit,
                         ::testing::Values(LimitCase{100, 100, false}, LimitCase{100, 101, true},
                                           LimitCase{4999, 6000, true}, LimitCase{5000, 6000, false}));

TEST_F(PathSearchTest, ToleranceAcceptsACellNextToTheGoal) {
    PlaceFlatArea(0, 0, 10, 0);
    PlaceStatic(10, 0, 0, Wall);
    EXPECT_EQ(FindPath(0, 0, 0, 10, 0, 0, 500, 0), nullptr);
    // The goal cell holds a wall and cannot be entered. With tolerance 1 the search ends on (9,
    // 0), so the returned node is the cell reached and not the goal that was asked for.
    const PathNode* near = FindPath(0, 0, 0, 10, 0, 0, 500, 1);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->x, 9);
}

} // namespace
