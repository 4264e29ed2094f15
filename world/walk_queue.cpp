/*
 * Keeps the queue of player steps between the request and the server's answer. A request is
 * resolved against the predicted position into a move, a slide or a turn, then appended and sent.
 * The answer finds its entry by sequence, scrolls the terrain and either marks the entry or
 * removes it, depending on whether the animation has passed it. Answers that do not fit the queue
 * lock walking and ask for a resync, which lasts until ResyncWalk or EndWalkResyncRequest unlocks
 * it. The state is the shared WalkQueue of the world model, which the animation code also changes.
 */
#include "world/walk_queue.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "core/wide_text.h"
#include "display/view_redraws.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "world/directions.h"
#include "world/path_search.h"
#include "world/player_mobile.h"
#include "world/player_moved.h"
#include "world/player_services.h"
#include "world/pointer_requests.h"
#include "world/step_test.h"
#include "world/terrain_window.h"
#include "world/walk_services.h"
#include "world/world_model.h"
#include "world/world_update_services.h"
#include "world/world_view_requests.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t RepeatedKeyFlag = 0x40000000u;
// Directions take only the low three bits of the byte, which leaves the top bit free.
constexpr uint8_t RunBit = 0x80;
constexpr int32_t FallStepHeight = 11;
constexpr uint32_t RoundTripLimitMs = 60000;
constexpr uint16_t MessageHue = 0;
constexpr uint16_t FollowMessageFont = 3;
constexpr int32_t ServerPathfindInterval = 20;
constexpr int32_t ServerPathExpansions = 500;
// Following a mobile searches a short path, ending within one cell of it.
constexpr int32_t FollowPathExpansions = 100;

WalkQueue& Walk() {
    return TheWorldModel().walk;
}

struct Walker {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t facing = 0;
};

// Where the player will stand once the server has answered every step it has not answered yet.
Walker PredictedWalker() {
    const WalkQueue& walk = Walk();
    const TerrainPosition& centre = TerrainCentre();
    Walker walker{centre.x, centre.y, centre.z, 0};
    for (int32_t i = 0; i < walk.count; ++i) {
        const WalkStep& step = walk.steps[static_cast<size_t>(i)];
        // Acknowledged steps are skipped because ConfirmStep has already passed them to
        // ScrollTerrain; adding them again would count them twice.
        if (!step.acknowledged && step.IsMove()) {
            walker.x += StepDeltaX[step.direction];
            walker.y += StepDeltaY[step.direction];
            walker.z = step.z;
        }
    }
    const PlayerMobile* player = ThePlayer();
    // Any last entry counts here, acknowledged or not, because the player's own direction changes
    // only when a step is completed.
    walker.facing = walk.count > 0      ? walk.steps[static_cast<size_t>(walk.count - 1)].direction
                    : player != nullptr ? player->direction & 7
                                        : 0;
    return walker;
}

struct ResolvedStep {
    int32_t direction = 0;
    int32_t z = 0;
};

bool TestStep(const Walker& walker, int32_t direction, int32_t& z) {
    const TerrainState& terrain = TheWorldModel().terrain;
    int32_t x = walker.x + StepDeltaX[static_cast<size_t>(direction)];
    int32_t y = walker.y + StepDeltaY[static_cast<size_t>(direction)];
    // The remainder is taken twice because C++ keeps the sign: with a width of 100, -1 stays -1,
    // then 99 % 100 gives 99.
    if (walker.x < terrain.wrapWidth) {
        x = (x % terrain.mapWidth + terrain.mapWidth) % terrain.mapWidth;
        y = (y % terrain.mapHeight + terrain.mapHeight) % terrain.mapHeight;
    }
    return CanStepTo(x, y, walker.z, direction & 7, z);
}

// The step the request becomes: a move in the direction asked, a slide along a blocked corner, or
// only a turn. A direction other than the facing is always a turn in place.
bool ResolveStepDirection(int32_t direction, bool move, ResolvedStep& resolved) {
    const Walker walker = PredictedWalker();
    // Fails when the player already faces that way, so walking against a wall sends nothing.
    const auto turnOnly = [&] {
        resolved = {direction, walker.z};
        return direction != walker.facing;
    };
    if (!move) {
        return turnOnly();
    }
    int32_t chosen = direction;
    int32_t z = walker.z;
    // Even directions need only their own cell. Odd ones go straight only when both neighbouring
    // directions are open too, otherwise they slide.
    if ((direction & 1) == 0) {
        if (!TestStep(walker, direction, z)) {
            return turnOnly();
        }
    } else {
        int32_t zAhead = 0;
        int32_t zRight = 0;
        int32_t zLeft = 0;
        const bool ahead = TestStep(walker, direction, zAhead);
        const bool right = TestStep(walker, direction + 1, zRight);
        const bool left = TestStep(walker, direction - 1, zLeft);
        if (ahead && right && left) {
            z = zAhead;
        } else if (right) {
            chosen = (direction + 1) & 7;
            z = zRight;
        } else if (left) {
            // Needs no mask, since an odd direction is at least 1.
            chosen = direction - 1;
            z = zLeft;
        } else {
            return turnOnly();
        }
    }
    // A turn stays in its cell and so keeps the present height. Facing 0 and asked for 2, the
    // first request turns and the next one moves.
    resolved = {chosen, chosen == walker.facing ? z : walker.z};
    return true;
}

bool ChooseRun(int run, const PlayerMobile& player) {
    bool running = run == -1 ? !IsPointerNearViewCentre() : run != 0;
    if (TheOptionValues().alwaysRun) {
        running = true;
    }
    // Tested last, so exhaustion overrides both the request and the always-run option; ghosts are
    // exempt.
    if (!player.IsGhost() && player.stamina <= 1) {
        running = false;
    }
    return running;
}

// Appends a resolved step; the caller has made room for it.
WalkStep& AppendStep(const ResolvedStep& resolved, int run, const PlayerMobile& player) {
    WalkQueue& walk = Walk();
    WalkStep& step = walk.steps[static_cast<size_t>(walk.count)];
    // Slots are reused, so an old acknowledged flag must not survive.
    step = {};
    step.sequence = walk.nextSequence;
    step.run = ChooseRun(run, player);
    // Uses the same facing as PredictedWalker, so that IsMove agrees with what
    // ResolveStepDirection decided.
    step.facingBefore = static_cast<uint8_t>(
        walk.count > 0 ? walk.steps[static_cast<size_t>(walk.count - 1)].direction : player.direction & 7);
    step.sendTime = CurrentTick();
    step.z = static_cast<int8_t>(resolved.z);
    step.direction = static_cast<uint8_t>(resolved.direction);
    // IsMove reads direction and facingBefore, so both must be set by now.
    step.fall = step.IsMove() && player.z - resolved.z >= FallStepHeight;
    ++walk.count;
    return step;
}

void CloseWindowsOutOfReach() {
    PlayerMoved().Emit();
}

// Sends one request until EndWalkResyncRequest clears the flag, but drops the queue and locks
// walking on each call.
void RequestResync() {
    WalkQueue& walk = Walk();
    if (!walk.resyncRequested) {
        PacketWriter packet(3);
        BuildResyncRequestPacket(packet);
        SendPacket(packet);
        walk.resyncRequested = true;
    }
    walk.locked = true;
    walk.count = 0;
    walk.animationIndex = 0;
}

// The server took the step at the index.
void ConfirmStep(int32_t index) {
    WalkQueue& walk = Walk();
    WalkStep& step = walk.steps[static_cast<size_t>(index)];
    const uint32_t age = ElapsedTicks(CurrentTick(), step.sendTime);
    if (age < RoundTripLimitMs) {
        // The newest answer weighs half: an average of 100 and an age of 60 give 80.
        walk.averageRoundTrip = (walk.averageRoundTrip + static_cast<int32_t>(age)) / 2;
    }
    if (step.IsMove()) {
        ScrollTerrain(StepDeltaX[step.direction], StepDeltaY[step.direction], step.z);
    }
    // Not animated yet: CompleteStep removes the entry once its animation ends.
    if (index >= walk.animationIndex) {
        step.acknowledged = true;
        return;
    }
    // Already animated steps are removed as they are confirmed, so the next answer must match the
    // oldest entry. Any other index means an answer was skipped.
    if (index != 0) {
        RequestResync();
        return;
    }
    for (int32_t i = 1; i < walk.count; ++i) {
        walk.steps[static_cast<size_t>(i - 1)] = walk.steps[static_cast<size_t>(i)];
    }
    // Both shrink together so that animationIndex keeps naming the same step: 3 entries with index
    // 1 become 2 with index 0.
    --walk.count;
    --walk.animationIndex;
}

void StopFollowingWithNotice() {
    if (!IsFollowingMobile()) {
        return;
    }
    if (PlayerMobile* player = ThePlayer()) {
        player->AddOverheadText(u"Stopped following.", MessageHue, FollowMessageFont, 0, false);
    }
    StopFollowing();
}

void ShowAbovePlayer(PlayerMobile& player, const char* text) {
    std::array<char16_t, 64> wide{};
    // One element less than the array holds, so the zero-filled last one ends the text.
    WidenTextN(wide.data(), text, static_cast<int>(wide.size()) - 1);
    player.AddOverheadText(wide.data(), MessageHue, 0, 0, false);
}

bool StepWaitsForAnimation() {
    const WalkQueue& walk = Walk();
    return walk.animationIndex < walk.count;
}

} // namespace

// Keeping resyncRequested prevents a second resync packet while one is outstanding. The lock, the
// server's lead and the count of unanswered requests return to their defaults.
void ResetWalkState() {
    WalkQueue& walk = Walk();
    WalkQueue fresh;
    fresh.resyncRequested = walk.resyncRequested;
    fresh.averageRoundTrip = walk.averageRoundTrip;
    fresh.anchorX = walk.anchorX;
    fresh.anchorY = walk.anchorY;
    fresh.playerDrawZ = walk.playerDrawZ;
    fresh.pathfindCountdown = walk.pathfindCountdown;
    walk = fresh;
}

void QueueWalkRequest(int code, int run, int move) {
    WalkQueue& walk = Walk();
    // Stamped before the checks, so a refused request updates the time as well.
    walk.lastRequestTick = CurrentTick();
    walk.lastRequestSecond = walk.lastRequestTick / 1000;
    PlayerMobile* player = ThePlayer();
    if (walk.locked || walk.count >= WalkQueue::MaxSteps || TheMainConnection() == nullptr ||
        player == nullptr) {
        return;
    }
    ResolvedStep resolved;
    // Codes 1 to 8 become directions 0 to 7.
    if (!ResolveStepDirection((code - 1) & 7, move != 0, resolved)) {
        return;
    }
    const WalkStep& step = AppendStep(resolved, run, *player);
    PacketWriter packet(7);
    BuildMoveRequestPacket(packet, static_cast<uint8_t>(step.direction | (step.run ? RunBit : 0)),
                           step.sequence, player->PopFastWalkKey());
    SendPacket(packet);
    ++walk.unacknowledged;
    walk.nextSequence = static_cast<uint8_t>(walk.nextSequence + 1);
    // Sequence 0 is used only right after a reset; from 255 the numbering goes on with 1.
    if (walk.nextSequence == 0) {
        walk.nextSequence = 1;
    }
    CloseWindowsOutOfReach();
}

void RequestWalkStep(int code, int run) {
    StopFollowingWithNotice();
    if (!Walk().locked && !StepWaitsForAnimation()) {
        QueueWalkRequest(code, run, 1);
    }
}

void WalkInDirection(int code, uint32_t keyFlags) {
    StopFollowingWithNotice();
    // A fresh key press may queue behind waiting steps, up to MaxSteps, while a held key adds one
    // only after the animation has caught up.
    if ((keyFlags & RepeatedKeyFlag) != 0 && (Walk().locked || StepWaitsForAnimation())) {
        return;
    }
    QueueWalkRequest(code, (keyFlags & RunKeyFlag) != 0 ? 1 : 0, 1);
}

void ConfirmWalk(int32_t sequence) {
    WalkQueue& walk = Walk();
    // ResyncWalk may have zeroed the count while answers were still on their way, so it must not
    // drop below 0.
    if (walk.unacknowledged > 0) {
        --walk.unacknowledged;
    }
    for (int32_t i = 0; i < walk.count; ++i) {
        if (walk.steps[static_cast<size_t>(i)].sequence == sequence) {
            ConfirmStep(i);
            return;
        }
    }
    RequestResync();
}

// Drops the queued steps and puts the player at the server's position. The queue is reset even
// without a player object; resyncRequested is left for EndWalkResyncRequest.
void ResyncWalk(int32_t sequence, int32_t x, int32_t y, int32_t z) {
    WalkQueue& walk = Walk();
    walk.unacknowledged = 0;
    PlayerMobile* player = ThePlayer();
    if (player != nullptr && player->inCell) {
        player->RemoveFromGrid();
    }
    walk.frame = 0;
    walk.nextSequence = 0;
    walk.count = 0;
    walk.animationIndex = 0;
    walk.walkOffsetX = 0;
    walk.walkOffsetY = 0;
    walk.locked = false;
    // With -1 the passed coordinates are ignored and the cell comes from the terrain centre.
    if (sequence == -1) {
        if (player != nullptr) {
            player->x = static_cast<int16_t>(TerrainCentre().x);
            player->y = static_cast<int16_t>(TerrainCentre().y);
        }
    } else {
        SetPlayerPosition(x, y, z, TheWorldModel().terrain.CurrentMapValue);
        if (player != nullptr) {
            player->x = static_cast<int16_t>(x);
            player->y = static_cast<int16_t>(y);
            player->z = static_cast<int16_t>(z);
        }
    }
    if (player == nullptr) {
        return;
    }
    player->AddToGrid();
    CallHook(&ViewRedraws::requestFullRedraw);
    // Runs after the queue and the offsets are cleared, so the anchor is computed for a player
    // standing still.
    UpdatePlayerWalkDrawZ();
    CallHook(&WorldViewRequests::updateRoofClipHeight);
}

void EndWalkResyncRequest() {
    WalkQueue& walk = Walk();
    walk.locked = false;
    walk.resyncRequested = false;
}

void SetServerFollow(bool on) {
    Walk().serverFollow = on;
}

void ServerMovePlayer(int32_t direction) {
    WalkQueue& walk = Walk();
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    // RequestResync empties the queue, which gives AppendStep its free slot.
    if (walk.count >= WalkQueue::MaxSteps) {
        RequestResync();
    }
    ResolvedStep resolved;
    if (!ResolveStepDirection(direction & 7, true, resolved)) {
        return;
    }
    AppendStep(resolved, -1, *player);
    // The new entry is never behind animationIndex, so this marks it acknowledged and leaves it to
    // be animated. No move request is sent and unacknowledged stays as it is.
    ConfirmStep(walk.count - 1);
    CloseWindowsOutOfReach();
}

bool IsPlayerWalkRunning() {
    return Walk().runState;
}

int32_t PlayerWalkFrameCounter() {
    return Walk().walkFrameCounter;
}

void AdvancePlayerWalkFrameCounter() {
    ++Walk().walkFrameCounter;
}

// Counts requests, not queue entries: RequestResync empties the queue but leaves this count until
// ResyncWalk.
bool AreWalkRequestsPending() {
    return Walk().unacknowledged > 0;
}

uint32_t LastWalkRequestTick() {
    return Walk().lastRequestTick;
}

// Searches from the cell the animation has reached, while StartServerPathfind starts from the
// predicted one.
bool StartFollowPath(int32_t x, int32_t y, int32_t z) {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return false;
    }
    const std::optional<std::vector<PathPoint>> path =
        FindWalkablePath(player->x, player->y, player->z, x, y, z, FollowPathExpansions, 1);
    if (!path) {
        return false;
    }
    CallHook(&WorldViewRequests::followPath, *path);
    return true;
}

void GetViewAnchor(int32_t& x, int32_t& y) {
    x = Walk().anchorX;
    y = Walk().anchorY;
}

bool IsFollowingMobile() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && player->following;
}

void StopFollowing() {
    if (PlayerMobile* player = ThePlayer()) {
        player->following = false;
    }
}

void StartServerPathfind(int32_t x, int32_t y, int32_t z) {
    WalkQueue& walk = Walk();
    // Acts on every 19th call: starting at 20, the countdown reaches 1 on the 19th and is set to
    // 20 again. The calls between do nothing.
    if (--walk.pathfindCountdown > 1) {
        return;
    }
    walk.pathfindCountdown = ServerPathfindInterval;
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%d %d %d", x, y, z);
    ShowAbovePlayer(*player, text.data());
    const Walker from = PredictedWalker();
    const std::optional<std::vector<PathPoint>> path =
        FindWalkablePath(from.x, from.y, TerrainCentre().z, x, y, z, ServerPathExpansions, 1);
    // Without a path only the bare coordinates have been shown, and followPath is not called.
    if (!path) {
        return;
    }
    CallHook(&WorldViewRequests::followPath, *path);
    std::snprintf(text.data(), text.size(), "Pathfinding to %d, %d, %d.", x, y, z);
    ShowAbovePlayer(*player, text.data());
}
