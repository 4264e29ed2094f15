#pragma once

#include "shell/macro_list.h"

#include <cstdint>

// The playback state of the running macro. One macro runs at a time.
struct MacroPlayerState {
    bool running = false;
    const Macro* macro = nullptr;
    int32_t nextAction = 0;
    bool delaying = false;
    int32_t delayLength = 0;
    int32_t delayCounter = 0;
    // 0 when no target wait runs.
    int32_t targetWait = 0;
    // Kept across actions and runs; back to 0 only when it stops a macro.
    int32_t failures = 0;
};
MacroPlayerState& MacroPlayer();

// Ends the running macro at once (the list it plays from is replaced or freed).
void StopMacroPlayer();

// Runs one action of the macro; false only when it must be tried again.
bool ExecuteMacroAction(const Macro& macro, int index);

constexpr int32_t MaxTargetWaitPasses = 100;
constexpr int32_t MaxMacroFailures = 10;
