/*
 * Works out which action and frame a mobile shows and plays the footstep sound that belongs to
 * them. PlayFootsteps keeps no record of the last sound, so calling it twice on one frame plays
 * the sound twice.
 */
#include "core/call_hook.h"
#include "resources/mob_types.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "world/mobile.h"
#include "world/sound_requests.h"
#include "world/walk_services.h"

namespace {

struct ActionChoice {
    int32_t action = 0;
    int32_t frames = 1;
};

// The order of the tests decides: the body type comes first, then the player's idle pose, then the
// mount, and only on foot does a light in the player's hand count.
ActionChoice ChooseByBody(const Mobile& mobile, bool isRunning) {
    const int32_t body = mobile.Body();
    const MobType type = MobTypes::GetType(body);
    const bool flyingOrSwimming = type == MobType::Monster || type == MobType::SeaMonster ||
                                  (type == MobType::Animal && MobTypes::HasFlag20(body));
    if (flyingOrSwimming) {
        if (MobTypes::HasFlag40(body)) {
            return {isRunning ? 1 : 0, 5};
        }
        return {isRunning && MobTypes::HasFlag8(body) ? 19 : 0, 10};
    }
    if (type == MobType::Animal) {
        return {isRunning ? 1 : 0, 5};
    }
    if (mobile.IsPlayer() && mobile.idle && !mobile.IsMounted()) {
        return {7, 1};
    }
    if (mobile.layers[Layer::Mount] != nullptr) {
        return {isRunning ? 24 : 23, 5};
    }
    const bool lightInHand = mobile.IsPlayer() && mobile.HoldsLightInHand();
    if (isRunning) {
        return {lightInHand ? 6 : 4, 10};
    }
    return {lightInHand ? 2 : 0, 10};
}

} // namespace

MovementAction Mobile::ChooseMovementAction() const {
    if (actionState.running) {
        return {actionState.action + actionState.repeatsLeft, actionState.frame};
    }
    const int32_t counter = IsPlayer() ? PlayerWalkFrameCounter() : idleCounter;
    const bool isRunning = IsPlayer() ? IsPlayerWalkRunning() : running;
    const ActionChoice choice = ChooseByBody(*this, isRunning);
    // A single frame would make the cycle below zero, and the remainder would divide by zero.
    if (choice.frames == 1) {
        return {choice.action, 0};
    }
    const int32_t cycle = choice.frames - 1;
    // With 10 frames the cycle is 9, so the frame runs from 0 to 8: counter 10 gives 1, and -1
    // gives 8.
    return {choice.action, ((counter % cycle) + cycle) % cycle};
}

// A walking choice of 5 frames reaches frames 0 to 3, so action 23 then sounds once per cycle, at
// frame 1, and action 24 twice.
int32_t FootstepSound(int32_t action, int32_t frame) {
    if ((action >= 0 && action <= 7) || action == 23) {
        return frame == 1 ? 299 : frame == 6 ? 300 : 0;
    }
    if (action == 24) {
        return frame == 1 ? 297 : frame == 3 ? 298 : 0;
    }
    return 0;
}

void Mobile::PlayFootsteps() {
    if (Body() >= 1000 || IsGhost() || idle || (statusFlags & ObjectStatus::Hidden) != 0) {
        return;
    }
    const MovementAction shown = ChooseMovementAction();
    if (!MobTypes::IsHuman(Body()) || !TheOptionValues().footsteps) {
        return;
    }
    const int32_t sound = FootstepSound(shown.action, shown.frame);
    if (sound == 0) {
        return;
    }
    if (IsPlayer()) {
        CallHook(&SoundRequests::playSound, sound, 0, -1000, 0, 14, 1);
    } else {
        CallHook(&SoundRequests::playSoundAtObject, sound, x, y, z, 1.0f, 0, 14, 1);
    }
}
