/*
 * Turns a pick in the view into a walk, one queued request at a time. A path is searched from the
 * cell the player will have reached once the pending steps are done, and its cells are copied into
 * the follower state that the functions here share. Repeated calls of StepAlongPath then compare
 * the recorded facing with the way to the next cell and queue either a turn or a move. Reaching
 * the end, a gap in the path or a failed search clears that state.
 */
#include "view/path_follower.h"

#include "core/hook_tables.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/mouse_capture.h"
#include "view/game_screen_services.h"
#include "view/object_picking.h"
#include "world/directions.h"
#include "world/player_mobile.h"
#include "world/terrain_services.h"
#include "world/walk_services.h"
#include "world/world_model.h"

namespace {

constexpr int32_t SearchExpansions = 500;
constexpr uint16_t MessageHue = 0;
constexpr uint16_t MessageFont = 3;
// More queued steps than this and the follower waits for the walk to catch up.
constexpr int32_t QueuedStepLimit = 3;

void SayAbovePlayer(const char16_t* text) {
    if (PlayerMobile* player = ThePlayer()) {
        player->AddOverheadText(text, MessageHue, MessageFont, 0, false);
    }
}

// The direction whose step leads from one cell to the next; -1 when they are not neighbours.
int32_t DirectionBetween(const PathPoint& from, const PathPoint& to) {
    for (int32_t direction = 0; direction < 8; ++direction) {
        if (StepDeltaX[static_cast<size_t>(direction)] == to.x - from.x &&
            StepDeltaY[static_cast<size_t>(direction)] == to.y - from.y) {
            return direction;
        }
    }
    return -1;
}

// Where the player stands once every step sent and not yet answered has been taken.
PathPoint PredictedStart() {
    const WalkQueue& walk = TheWorldModel().walk;
    const TerrainPosition& centre = TerrainCentre();
    PathPoint start{centre.x, centre.y, centre.z};
    // A pending turn leaves the cell alone, and the height is taken over from the step, not added
    // up. From (100, 100), two pending moves with delta (1, 0) give (102, 100) at the second
    // step's z.
    for (int32_t i = 0; i < walk.count; ++i) {
        const WalkStep& step = walk.steps[static_cast<size_t>(i)];
        if (!step.acknowledged && step.IsMove()) {
            start.x += StepDeltaX[step.direction];
            start.y += StepDeltaY[step.direction];
            start.z = step.z;
        }
    }
    return start;
}

bool IsWalkResynchronising() {
    const WalkQueue& walk = TheWorldModel().walk;
    return walk.locked || walk.resyncRequested;
}

} // namespace

PathFollowerState& ThePathFollower() {
    return ContextObject<PathFollowerState>();
}

// The path must not be a view of the follower's own cells, which assign overwrites. Without a
// player the direction is -1, which matches no step, so the first request counts as a turn.
void FollowPathInView(std::span<const PathPoint> path) {
    PathFollowerState& follower = ThePathFollower();
    follower.cells.assign(path.begin(), path.end());
    follower.current = 0;
    const PlayerMobile* player = ThePlayer();
    follower.direction = player != nullptr ? player->direction & 7 : -1;
    follower.active = !follower.cells.empty();
}

void StopPathFollower() {
    PathFollowerState& follower = ThePathFollower();
    follower.active = false;
    follower.cells.clear();
    follower.current = 0;
    FreePathLists();
}

void PathToClickedTile(int32_t x, int32_t y) {
    if (!TheOptionValues().allowPathfind || IsWalkResynchronising()) {
        return;
    }
    const WorldObject* target = PickObjectAtViewPoint(x, y, false);
    if (target == nullptr) {
        return;
    }
    const PathPoint start = PredictedStart();
    const PathNode* goal =
        FindPath(start.x, start.y, start.z, target->x, target->y, target->z, SearchExpansions, 0);
    // The second search, with 1 as its last argument, runs only when the first finds nothing. If
    // both fail, a path already being followed is dropped too.
    if (goal == nullptr) {
        goal = FindPath(start.x, start.y, start.z, target->x, target->y, target->z, SearchExpansions, 1);
    }
    if (goal == nullptr) {
        SayAbovePlayer(u"Can't get there");
        StopPathFollower();
        return;
    }
    FollowPathInView(PathTo(goal));
    SayAbovePlayer(u"Pathfinding!");
    SetMouseCapture(nullptr);
}

void StepAlongPath() {
    PathFollowerState& follower = ThePathFollower();
    if (!follower.active || TheWorldModel().walk.count >= QueuedStepLimit) {
        return;
    }
    // Adding to current instead of subtracting from size() keeps an empty list from wrapping
    // round.
    if (follower.current + 1 >= follower.cells.size()) {
        StopPathFollower();
        return;
    }
    const int32_t direction =
        DirectionBetween(follower.cells[follower.current], follower.cells[follower.current + 1]);
    // A gap in the path would leave the follower waiting for ever: it ends there instead.
    if (direction == -1) {
        StopPathFollower();
        return;
    }
    // The index moves on only when the facing already matches. Facing 2 with the next cell towards
    // 4, the first call records 4 and stays; the second matches and advances.
    if (direction == follower.direction) {
        ++follower.current;
    }
    follower.direction = direction;
    // The direction is sent one further round than its index in the step tables: 0 goes out as 1,
    // and 7 wraps to 0.
    QueueWalkRequest((direction + 1) % 8, -1, 1);
}
