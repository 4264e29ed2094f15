/*
 * Runs one pass of the world's moving parts. UpdateWorld trims objects to the update range,
 * updates the player, then walks the other mobiles and ticks the animation data. Other mobiles
 * take queued steps one at a time and count down the frames of each, with a draw offset that
 * shrinks to zero. Standing ones turn idle and may play a random idle action; the player in war
 * mode turns to the combatant instead.
 */
#include "core/call_hook.h"
#include "core/random_number.h"
#include "core/ticks.h"
#include "resources/anim_data.h"
#include "resources/def_tables.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "world/mobile_motion.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/object_view_requests.h"
#include "world/overhead_text_requests.h"
#include "world/player_mobile.h"
#include "world/walk_services.h"
#include "world/world_model.h"
#include "world/world_update_services.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t IdleAfter = 2000;
constexpr uint32_t IdleActionAfter = 15000;
// With more mobiles than this in the model, no idle action starts.
constexpr int32_t MaxMobilesForIdleActions = 20;
constexpr uint32_t FaceCombatantAfterWalk = 3000;
// A drop of this much or more is a fall.
constexpr int32_t FallHeight = 22;
constexpr int32_t LayerTwoHanded = 2;
// Indexed by direction: 0 is one cell up in y, and opposite directions are four apart, such as 2
// (1, 0) and 6 (-1, 0).
constexpr std::array<int32_t, 8> StepDeltaX{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int32_t, 8> StepDeltaY{-1, -1, 0, 1, 1, 1, 0, -1};

// Bodies redrawn every pass while they stand: those that carry their own light.
bool IsLitStandingBody(const Mobile& mobile) {
    const uint16_t body = mobile.Body();
    if (body == 13 || body == 15 || body == 16 || body == 574) {
        return true;
    }
    const DynamicObject* held = mobile.layers[LayerTwoHanded];
    return body >= 400 && held != nullptr && (held->GetTileFlags() & TileFlags::LightSource) != 0;
}

// Files the mobile again at its current state; one that is outside the grid stays outside.
void ReinsertIntoGrid(Mobile& mobile) {
    if (mobile.inCell) {
        mobile.RemoveFromGrid();
        mobile.AddToGrid();
    }
}

void InvalidateWornLights(Mobile& mobile) {
    for (DynamicObject* worn : mobile.layers) {
        if (worn != nullptr && worn->inLightList) {
            CallHook(&ObjectViewRequests::invalidateLightArea, worn);
        }
    }
}

int32_t Sign(int32_t value) {
    return (value > 0) - (value < 0);
}

// Needs at least one queued step. The mobile's position becomes the step's destination at once,
// and the frames left only govern how it is drawn on the way.
void TakeNextStep(Mobile& mobile) {
    const StepRecord step = mobile.steps[0];
    // The low seven bits hold the direction and the top bit marks running: 0x82 is direction 2 at
    // a run.
    mobile.direction = step.direction & 0x7F;
    // Positive when the mobile goes down: from z 30 to z 5 the drop is 25, which counts as a fall.
    const int32_t drop = mobile.z - step.z;
    mobile.falling = drop >= FallHeight;
    mobile.fallHeight = drop;
    mobile.running = (step.direction & 0x80) != 0;
    mobile.previousX = mobile.x;
    mobile.previousY = mobile.y;
    mobile.previousZ = mobile.z;
    mobile.x = step.x;
    mobile.y = step.y;
    mobile.z = step.z;
    mobile.SetGraphic(step.graphic);
    SetObjectFlags(&mobile, step.flags);
    const int32_t dx = std::abs(mobile.x - mobile.previousX);
    const int32_t dy = std::abs(mobile.y - mobile.previousY);
    // A jump of more than a cell (a teleport) is shown at once.
    if (dx <= 1 && dy <= 1 && dx + dy > 0) {
        // This pass already shows the first frame, so a step of 4 frames leaves 3. At least one
        // frame is assumed, which keeps the count from going negative.
        mobile.stepFramesLeft = std::max(mobile.GetStepFrames(), 1) - 1;
    }
    // Moves the queue up by one. The last slot keeps its old content, so only the first stepCount
    // entries count.
    std::copy(mobile.steps.begin() + 1, mobile.steps.end(), mobile.steps.begin());
    --mobile.stepCount;
}

// One pass of a mobile other than the player.
void UpdateOtherMobile(Mobile& mobile, uint32_t now) {
    // Remembers that this pass took the mobile out of the grid, so that one which was not filed
    // before is not added at the end.
    bool leftGrid = false;
    if (mobile.stepFramesLeft == 0 && mobile.stepCount == 0) {
        if (mobile.idle) {
            if (!mobile.warMode && !mobile.actionState.running) {
                PlayIdleAnimation(&mobile);
            }
            if (IsLitStandingBody(mobile)) {
                ReinsertIntoGrid(mobile);
                ++mobile.idleCounter;
            }
        } else if (ElapsedTicks(now, mobile.lastUpdateTick) > IdleAfter || mobile.Body() == 80 ||
                   mobile.Body() == 81) {
            mobile.idle = true;
            leftGrid = mobile.inCell;
            if (leftGrid) {
                mobile.RemoveFromGrid();
            }
            mobile.idleCounter = 3;
        }
    } else {
        // Restarts the wait for the idle state and also the longer wait that PlayIdleAnimation
        // measures from the same tick.
        mobile.lastUpdateTick = now;
        InvalidateWornLights(mobile);
        leftGrid = mobile.inCell;
        if (leftGrid) {
            // It leaves the grid before its position changes and is filed again once the step and
            // offset are settled.
            mobile.RemoveFromGrid();
        }
        if (mobile.actionState.running &&
            CallHook(&ObjectViewRequests::removeFromAnimationList, &mobile, true)) {
            // Its death action ended and took it.
            return;
        }
        // Counted only after the death check, since the mobile must not be touched once that hook
        // has taken it.
        ++mobile.idleCounter;
        if (mobile.stepFramesLeft > 0) {
            --mobile.stepFramesLeft;
        } else {
            TakeNextStep(mobile);
        }
        const DrawOffset offset =
            StepDrawOffset(mobile.direction, mobile.stepFramesLeft, mobile.GetStepFrames());
        mobile.drawOffsetX = offset.x;
        mobile.drawOffsetY = offset.y;
    }
    if (leftGrid) {
        static_cast<void>(mobile.GetWalkDrawZ());
        mobile.AddToGrid();
    }
    if (mobile.stepFramesLeft > 0) {
        // The earlier call covered the lights before the move; this one covers them after it.
        InvalidateWornLights(mobile);
        CallHook(&OverheadTextRequests::restackOverheadTexts, &mobile);
    }
    CallHook(&ObjectViewRequests::namePlateFollowObject, mobile.namePlate.Get());
}

// The player's steps are not taken here; this pass only handles standing, facing and the name
// plate.
void UpdatePlayer(PlayerMobile& player) {
    if (player.idle && IsLitStandingBody(player)) {
        ReinsertIntoGrid(player);
        AdvancePlayerWalkFrameCounter();
    }
    if (player.warMode) {
        FaceCombatant();
    } else if (!player.actionState.running) {
        PlayIdleAnimation(&player);
    }
    CallHook(&ObjectViewRequests::namePlateFollowObject, player.namePlate.Get());
}

} // namespace

// Gives the distance still to cover in pixels, pointing the way the step goes. With 3 of 4 frames
// left, direction 2 gives (16, 16) and direction 1 gives (33, 0).
DrawOffset StepDrawOffset(uint8_t direction, int32_t framesLeft, int32_t stepFrames) {
    if (framesLeft == 0) {
        return {};
    }
    const int32_t frames = std::max(stepFrames, 1);
    // Multiplying before dividing matters: 3 / 4 first would round to 0 in integers.
    const int32_t half = 22 * framesLeft / frames;
    const int32_t whole = 44 * framesLeft / frames;
    switch (direction & 7) {
    case 0:
        return {half, -half};
    case 1:
        return {whole, 0};
    case 2:
        return {half, half};
    case 3:
        return {0, whole};
    case 4:
        return {-half, half};
    case 5:
        return {-whole, 0};
    case 6:
        return {-half, -half};
    default:
        return {0, -whole};
    }
}

IdleAnimation ChooseIdleAnimation(int32_t body, int32_t pick) {
    switch (MobTypes::GetType(body)) {
    case MobType::Monster:
        return {pick == 1 ? 17 : 18, 5, 0, 1, false, body == 21};
    case MobType::SeaMonster:
        return pick == 1 ? IdleAnimation{3, 15, 0, 1, false, false}
                         : IdleAnimation{4, 20, 0, 1, false, false};
    case MobType::Animal:
        // Animals with this flag get the same animation for either pick.
        if (pick == 1 || MobTypes::HasFlag2(body)) {
            return {9, 5, 0, 1, false, false};
        }
        return {10, 3, 0, 1, false, false};
    default:
        return pick == 1 ? IdleAnimation{5, 5, 0, 1, false, true} : IdleAnimation{6, 5, 0, 1, false, false};
    }
}

void PlayIdleAnimation(Mobile* mobile) {
    const WorldModel& model = TheWorldModel();
    if (mobile == nullptr || mobile->IsMounted() || model.mobileCount > MaxMobilesForIdleActions ||
        CallHook(&WorldViewRequests::isEffectSequenceOpen) ||
        ElapsedTicks(CurrentTick(), mobile->lastUpdateTick) <= IdleActionAfter) {
        return;
    }
    // The range grows with the crowd, from 124 for one mobile to 200 for twenty, and only 0 and 1
    // lead to an action, so each mobile acts more rarely in company.
    const int pick = RandomBelow(4 * model.mobileCount + 120);
    if (pick > 1) {
        return;
    }
    int32_t body = mobile->Body();
    if (const DefTable* bodyDef = DefTables::Get(DefTableSlot::Body)) {
        // The replacement body only steers the choice of animation; the mobile keeps its own.
        body = bodyDef->Lookup(static_cast<uint16_t>(body), mobile->Serial());
    }
    const IdleAnimation idle = ChooseIdleAnimation(body, pick);
    mobile->PlayAnimation(idle.action, idle.frameCount, idle.delay, idle.repeatCount, idle.backward,
                          idle.repeat);
}

// Turns the player only when no walk request is pending and the last one is over 3000 ticks old,
// so that facing does not interfere with walking.
void FaceCombatant() {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr || AreWalkRequestsPending() ||
        ElapsedTicks(CurrentTick(), LastWalkRequestTick()) <= FaceCombatantAfterWalk) {
        return;
    }
    const DynamicObject* combatant = FindObjectBySerial(TheWorldModel().FightFacingSerial);
    if (combatant == nullptr || combatant == player) {
        return;
    }
    // Only the signs count, so a combatant 5 cells right and 1 up gives (1, -1), direction 1,
    // however uneven the distances.
    const int32_t dx = Sign(combatant->x - player->x);
    const int32_t dy = Sign(combatant->y - player->y);
    int32_t facing = 7;
    for (int32_t direction = 0; direction < 7; ++direction) {
        if (StepDeltaX[static_cast<size_t>(direction)] == dx &&
            StepDeltaY[static_cast<size_t>(direction)] == dy) {
            facing = direction;
            break;
        }
    }
    if (facing != (player->direction & 7)) {
        // The request takes the direction plus one, so facing 0 is sent as 1.
        QueueWalkRequest(facing + 1, -1, 0);
    }
}

void UpdateWorld() {
    // Trimming comes before the player and the mobiles are read, so the handles are taken from
    // what remains.
    TrimObjectsToUpdateRange();
    WorldModel& model = TheWorldModel();
    PlayerMobile* player = model.player.get();
    if (player != nullptr && !player->detached) {
        UpdatePlayer(*player);
    }
    // A mobile's pass can release mobiles (a finished death action), so it walks handles taken
    // first.
    std::vector<Weak<Mobile>> others;
    for (Mobile& mobile : model.mobiles) {
        if (&mobile != player) {
            others.emplace_back(&mobile);
        }
    }
    // One tick is read for the whole walk, so the other mobiles are measured against the same
    // time.
    const uint32_t now = CurrentTick();
    for (const Weak<Mobile>& handle : others) {
        // The handle is empty when an earlier mobile's pass ended this one.
        if (Mobile* mobile = handle.Get()) {
            UpdateOtherMobile(*mobile, now);
        }
    }
    AnimData::Tick();
}
