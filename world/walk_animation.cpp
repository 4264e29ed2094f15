// The player's step animated pass by pass, the view following it, and the height walking mobiles
// are drawn at on stairs and while falling.
#include "core/call_hook.h"
#include "core/random_number.h"
#include "core/ticks.h"
#include "display/view_geometry.h"
#include "display/view_redraws.h"
#include "resources/anim_info.h"
#include "resources/tile_data.h"
#include "settings/speech_settings.h"
#include "world/directions.h"
#include "world/game_window_requests.h"
#include "world/house_designer_requests.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/player_moved.h"
#include "world/player_services.h"
#include "world/sound_requests.h"
#include "world/walk_queue.h"
#include "world/world_grid.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// A step counts as a fall from a drop of 11, so drops of 11 to 21 pass without the cry and the
// sound.
constexpr int32_t HurtingFall = 22;
constexpr int32_t FallFrameStep = 11;
constexpr int32_t IdleWalkFrame = 3;
constexpr int32_t CellHalfWidth = 22;
constexpr int32_t PixelsPerZ = 4;
constexpr uint32_t StairOrientation = 0xC0000000u;
constexpr int32_t SubstituteBody = 50;

// The cell whose surface decides the draw height. The direction leads away from that cell, so the
// second half of a step is described as walking backwards out of its target.
struct DrawCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t phase = 0;
    int32_t direction = 0;
};

struct FallState {
    bool falling = false;
    int32_t from = 0;
    int32_t to = 0;
    int32_t framesDone = 0;
    int32_t frames = 1;
};

// Bodies past the end of the table borrow the timing of body 50, which keeps the index inside the
// table.
AnimInfoPair StepTiming(int32_t body) {
    return AnimInfo()[static_cast<size_t>(body >= AnimInfoBodyCount ? SubstituteBody : body)];
}

// Frames files may hold zero or negative counts; a step takes at least one frame.
int32_t PlayerFramesPerStep(const PlayerMobile& player, const WalkQueue& walk) {
    const AnimInfoPair timing = StepTiming(player.Body());
    const int32_t plain = walk.runState ? timing.second : timing.first;
    int32_t frames = plain;
    // Halving comes before the fall test, so a mounted fall takes no extra frames.
    if (player.IsMounted() || player.FastMovementFlag) {
        frames = plain / 2;
    } else if (walk.falling) {
        // Each full 11 of drop adds two frames to the walking time: a drop of 25 adds 2 * (25 /
        // 11) = 4.
        frames = timing.first + 2 * ((walk.fallFromZ - walk.fallToZ) / FallFrameStep);
    }
    return std::max(frames, 1);
}

// Multiplies before dividing, because frame / frames alone would round to 0 until the last frame.
// Frame 3 of 8 gives half = 66 / 8 = 8 and whole = 132 / 8 = 16. The frames must not be 0.
void StepOffsets(int32_t direction, int32_t frame, int32_t frames, int32_t& offsetX, int32_t& offsetY) {
    const int32_t half = CellHalfWidth * frame / frames;
    const int32_t whole = 2 * CellHalfWidth * frame / frames;
    static constexpr std::array<std::array<int32_t, 4>, 8> Signs{{
        {1, 0, -1, 0},  // north: (half, -half)
        {0, 1, 0, 0},   // north-east: (whole, 0)
        {1, 0, 1, 0},   // east: (half, half)
        {0, 0, 0, 1},   // south-east: (0, whole)
        {-1, 0, 1, 0},  // south: (-half, half)
        {0, -1, 0, 0},  // south-west: (-whole, 0)
        {-1, 0, -1, 0}, // west: (-half, -half)
        {0, 0, 0, -1},  // north-west: (0, -whole)
    }};
    const std::array<int32_t, 4>& sign = Signs[static_cast<size_t>(direction & 7)];
    offsetX = sign[0] * half + sign[1] * whole;
    offsetY = sign[2] * half + sign[3] * whole;
}

// The surface height must match exactly. The first match in the cell's list wins, and null means
// that nothing but the given z is known there.
const StaticObject* SurfaceObjectAt(int32_t x, int32_t y, int32_t z) {
    for (WorldObject* object = GridHeadOfMapCell(x, y); object != nullptr; object = object->cellNext) {
        if (object->IsStaticObject() && !object->IsMobile() && object->GetSurfaceZ() == z) {
            return static_cast<const StaticObject*>(object);
        }
    }
    return nullptr;
}

// A walker climbs a stair over its step: part of the way after one phase, the whole way after two.
int32_t StairDrawZ(const StaticObject& stair, int32_t phase, int32_t direction) {
    int32_t turned = direction;
    switch (stair.GetTileFlags() & StairOrientation) {
    case 0x40000000u:
        turned -= 2;
        break;
    case 0x80000000u:
        turned += 2;
        break;
    case StairOrientation:
        turned -= 4;
        break;
    default:
        break;
    }
    // After turning, 0 means straight up the stair. The mask brings negative values back into
    // range: direction 1 on a 0x40000000 stair gives -1, then 7, which still counts as upward.
    turned &= 7;
    const int32_t height = stair.GetHeight();
    const int32_t bottom = stair.z;
    const bool upward = turned == 0 || turned == 1 || turned == 7;
    const bool downward = turned == 3 || turned == 4 || turned == 5;
    // With bottom 10 and height 8, the way up gives 16 and then 18, the way down 12 and then 10.
    // Other phases, and walking across the stair, give the middle, 14.
    if (upward && phase == 1) {
        return bottom + height - height / 4;
    }
    if (upward && phase == 2) {
        return bottom + height;
    }
    if (downward && phase == 1) {
        return bottom + height / 4;
    }
    if (downward && phase == 2) {
        return bottom;
    }
    return bottom + height / 2;
}

// Holds the starting height for two frames, then falls evenly over the rest. From 30 to 8 in 12
// frames, frame 7 gives 30 - 22 * 5 / 10 = 19, and frame 12 reaches 8.
int32_t FallDrawZ(const FallState& fall) {
    if (fall.framesDone < 2) {
        return fall.from;
    }
    // Two frames or fewer leave no frames to fall through.
    if (fall.frames <= 2) {
        return fall.to;
    }
    return fall.from + (fall.to - fall.from) * (fall.framesDone - 2) / (fall.frames - 2);
}

// Derives the anchor from the cell, draw height and step offset, so these three must be current
// before the call. Adding mapWidth keeps x - y from going negative while y is at most mapWidth. A
// draw height 5 greater moves the anchor up 20 pixels.
void PlaceViewAnchor(const PlayerMobile& player, WalkQueue& walk) {
    const int32_t mapWidth = TheWorldModel().terrain.mapWidth;
    walk.anchorX =
        CellHalfWidth * (player.x - player.y + mapWidth) - (GetViewWidth() / 2 - 1) + walk.walkOffsetX;
    walk.anchorY = CellHalfWidth * (player.x + player.y) - PixelsPerZ * walk.playerDrawZ -
                   (GetViewHeight() / 2 - 23) + walk.walkOffsetY;
}

void Reinsert(PlayerMobile& player) {
    player.RemoveFromGrid();
    player.AddToGrid();
}

// Applies the finished step to the player. A queue entry leaves only when it is both animated and
// acknowledged: if the acknowledgement came first it is removed here, otherwise ConfirmStep
// removes it later.
void CompleteStep(PlayerMobile& player, WalkQueue& walk, const WalkStep& step) {
    if (walk.falling && walk.fallFromZ - walk.fallToZ >= HurtingFall && !player.IsGhost()) {
        player.AddOverheadText(u"ouch!", TheSpeechSettings().SpeechHue, TheSpeechSettings().SpeechFont, 0,
                               false);
        CallHook(&SoundRequests::playSimpleSound, ((player.Body() & 1) == 0 ? 340 : 331) + RandomBelow(5));
    }
    walk.frame = 0;
    walk.runState = step.run;
    player.direction = step.direction;
    if (step.IsMove()) {
        player.x = static_cast<int16_t>(player.x + StepDeltaX[step.direction]);
        player.y = static_cast<int16_t>(player.y + StepDeltaY[step.direction]);
        player.z = step.z;
        if (CallHook(&HouseDesignerRequests::isDesignerActive)) {
            CallHook(&HouseDesignerRequests::refreshAfterStep);
        }
    }
    // The entry stays in the queue to be matched by its sequence; only the animation moves on.
    if (!step.acknowledged) {
        ++walk.animationIndex;
        return;
    }
    // Closing the gap makes animationIndex point at the following step without being changed.
    for (int32_t i = walk.animationIndex + 1; i < walk.count; ++i) {
        walk.steps[static_cast<size_t>(i - 1)] = walk.steps[static_cast<size_t>(i)];
    }
    --walk.count;
    PlayerMoved().Emit();
}

void FollowWithView(PlayerMobile& player, WalkQueue& walk) {
    const int32_t oldX = walk.anchorX;
    const int32_t oldY = walk.anchorY;
    // The draw height comes first because PlaceViewAnchor reads it for anchorY.
    walk.playerDrawZ = player.GetWalkDrawZ();
    PlaceViewAnchor(player, walk);
    const int32_t dx = walk.anchorX - oldX;
    const int32_t dy = walk.anchorY - oldY;
    if (dx == 0 && dy == 0) {
        return;
    }
    CallHook(&WorldViewRequests::shiftWeather, -dx, -dy);
    CallHook(&WorldViewRequests::shiftEffects, -dx, -dy);
    // Scrolling is worth asking for only while part of the old picture stays in view; a larger
    // jump requests a full redraw.
    if (std::abs(dx) < GetViewWidth() && std::abs(dy) < GetViewHeight() / 2) {
        // The picture moves against the view, as the effects and the weather do.
        CallHook(&WorldViewRequests::scrollView, -dx, -dy);
    } else {
        CallHook(&ViewRedraws::requestFullRedraw);
    }
    CallHook(&GameWindowRequests::updateOverheadGumps);
}

} // namespace

// Runs one animation pass: picks the waiting step, advances its frame, completes it when its
// frames are done, then moves the view. The player is out of the grid while its position changes
// and goes back in at the end.
void UpdatePlayerWalk() {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr || CallHook(&WorldViewRequests::isViewFrozen)) {
        return;
    }
    WalkQueue& walk = TheWorldModel().walk;
    // Null when each queued step has been animated, even if some still await the server's answer.
    const WalkStep* waiting =
        walk.animationIndex < walk.count ? &walk.steps[static_cast<size_t>(walk.animationIndex)] : nullptr;
    // Set before the frames are counted, since PlayerFramesPerStep and GetWalkDrawZ both read the
    // fall.
    walk.falling = waiting != nullptr && waiting->fall;
    if (walk.falling) {
        walk.fallFromZ = player->z;
        walk.fallToZ = waiting->z;
    }
    if (player->inCell) {
        // Idle depends on count, not on waiting, so a player whose last step is still
        // unacknowledged does not turn idle. The flag changes before Reinsert, so the new grid
        // entry is made with its new value.
        if (walk.count == 0 && !player->idle) {
            player->idle = true;
            walk.walkFrameCounter = IdleWalkFrame;
            Reinsert(*player);
        } else if (walk.count > 0 && player->idle) {
            player->idle = false;
            Reinsert(*player);
        }
    }
    if (waiting == nullptr || (walk.serverFollow && !waiting->acknowledged)) {
        return;
    }
    // A copy, because CompleteStep may shift the queue over this slot while the step's direction
    // is still needed below.
    const WalkStep step = *waiting;
    const int16_t oldX = player->x;
    const int16_t oldY = player->y;
    const int16_t oldZ = player->z;
    player->ClearAnimation();
    InvalidateEquipmentLights(player);
    if (player->inCell) {
        player->RemoveFromGrid();
    }
    player->lastUpdateTick = CurrentTick();
    ++walk.walkFrameCounter;
    ++walk.frame;
    walk.framesPerStep = PlayerFramesPerStep(*player, walk);
    // A turn completes on its first pass, whatever its frame count.
    if (walk.frame >= walk.framesPerStep || !step.IsMove()) {
        CompleteStep(*player, walk, step);
    }
    // After a completed step the frame is 0, so both offsets become 0 just as the player's cell
    // moves on, and the picture does not jump.
    StepOffsets(step.direction, walk.frame, walk.framesPerStep, walk.walkOffsetX, walk.walkOffsetY);
    FollowWithView(*player, walk);
    player->AddToGrid();
    if (player->x != oldX || player->y != oldY || player->z != oldZ) {
        CallHook(&WorldViewRequests::updateRoofClipHeight);
    }
}

// Sets the anchor without sending scroll or shift requests, so a caller that moved the player must
// request the redraw itself.
void UpdatePlayerWalkDrawZ() {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    WalkQueue& walk = TheWorldModel().walk;
    walk.playerDrawZ = player->GetWalkDrawZ();
    PlaceViewAnchor(*player, walk);
}

int32_t Mobile::GetWalkDrawZ() const {
    DrawCell cell{x, y, z, 0, direction & 7};
    FallState fall;
    if (IsPlayer()) {
        const WalkQueue& walk = TheWorldModel().walk;
        const WalkStep* waiting = walk.animationIndex < walk.count
                                      ? &walk.steps[static_cast<size_t>(walk.animationIndex)]
                                      : nullptr;
        // Frames 0 to 2 are measured from the cell being left, later ones from the target: frame 3
        // becomes phase 1 and frame 4 phase 0, seen in the opposite direction.
        if (walk.frame >= 3 && waiting != nullptr) {
            cell = {x + StepDeltaX[waiting->direction], y + StepDeltaY[waiting->direction], waiting->z,
                    4 - walk.frame, OppositeDirection(waiting->direction)};
        } else {
            cell.phase = walk.frame;
        }
        fall = {walk.falling, walk.fallFromZ, walk.fallToZ, walk.frame, std::max(walk.framesPerStep, 1)};
    } else {
        const int32_t frames = std::max(GetStepFrames(), 1);
        const int32_t left = stepFramesLeft;
        // For other mobiles x, y and z already hold the target. With 4 frames, 3 left means phase
        // 1 out of the previous cell; 2 and 1 left mean phases 2 and 1 at the target.
        if (left > frames / 2) {
            cell = {previousX, previousY, previousZ, frames - left, direction & 7};
        } else if (left > 0) {
            cell = {x, y, z, left, OppositeDirection(direction & 7)};
        }
        fall = {falling, previousZ, z, frames - left, frames};
    }
    const StaticObject* surface = SurfaceObjectAt(cell.x, cell.y, cell.z);
    // A stair takes precedence over a fall, and a fall over the plain surface height.
    if (surface != nullptr && (surface->GetTileFlags() & TileFlags::Bridge) != 0) {
        return StairDrawZ(*surface, cell.phase, cell.direction);
    }
    if (fall.falling) {
        return FallDrawZ(fall);
    }
    return surface != nullptr ? surface->GetSurfaceZ() : cell.z;
}
