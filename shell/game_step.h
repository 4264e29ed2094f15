#pragma once

#include <cstdint>

// What one pass of the main loop does about the fixed game step.
struct GameStepDecision {
    bool catchUpTick = false; // a tick that runs everything but the drawing, first
    bool tick = false;
    uint32_t lastStep = 0; // the new time of the last step
};

// Less than one step since the last: nothing. One step: a tick, and the schedule keeps its phase.
// Two or more: (with frame skipping a catch-up tick, then) a tick, and the missed steps are dropped.
GameStepDecision DecideGameStep(uint32_t now, uint32_t lastStep, uint32_t stepInterval, bool frameSkipping);

// Milliseconds until the next step is due (0 when it is due now).
uint32_t TimeUntilNextStep(uint32_t now, uint32_t lastStep, uint32_t stepInterval);
