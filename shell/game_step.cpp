/*
 * Works out from tick times alone whether a game step is due and how long to wait for the next.
 * Nothing is stored here, so the caller must pass the returned lastStep to the next call.
 */
#include "shell/game_step.h"

#include "core/ticks.h"

GameStepDecision DecideGameStep(uint32_t now, uint32_t lastStep, uint32_t stepInterval, bool frameSkipping) {
    GameStepDecision decision;
    decision.lastStep = lastStep;
    const uint32_t elapsed = ElapsedTicks(now, lastStep);
    if (elapsed < stepInterval) {
        return decision;
    }
    decision.tick = true;
    // With an interval of 50 and lastStep 1000, now 1070 gives lastStep 1050, while now 1100 gives
    // 1100.
    if (elapsed < 2 * stepInterval) {
        decision.lastStep = lastStep + stepInterval;
    } else {
        decision.catchUpTick = frameSkipping;
        decision.lastStep = now;
    }
    return decision;
}

uint32_t TimeUntilNextStep(uint32_t now, uint32_t lastStep, uint32_t stepInterval) {
    const uint32_t elapsed = ElapsedTicks(now, lastStep);
    return elapsed >= stepInterval ? 0 : stepInterval - elapsed;
}
