/*
 * Steps the running macro through its actions, trying at most one per call of StepMacros. RunMacro
 * picks the macro, StepMacros lets delays and target waits run out before the next action, and
 * StopMacroPlayer ends the run; they share the state MacroPlayer returns.
 */
#include "core/hook_tables.h"
#include "shell/macro_player.h"
#include "shell/macros.h"
#include "world/player_session.h"

MacroPlayerState& MacroPlayer() {
    return ContextObject<MacroPlayerState>();
}

void StopMacroPlayer() {
    MacroPlayerState& player = MacroPlayer();
    player.running = false;
    player.macro = nullptr;
    player.nextAction = 0;
}

void RunMacro(int32_t index) {
    MacroPlayerState& player = MacroPlayer();
    if (player.running) {
        // A macro key pressed meanwhile only cuts the running macro's waits short.
        player.delaying = false;
        player.delayCounter = 0;
        player.targetWait = 0;
        return;
    }
    // The -1 that FindMacroForKey gives for an unbound key ends here.
    if (index < 0 || index >= MacroCount()) {
        return;
    }
    player.macro = MacroList()[static_cast<size_t>(index)].get();
    player.nextAction = 0;
    player.running = true;
}

void StepMacros() {
    MacroPlayerState& player = MacroPlayer();
    if (player.delaying) {
        // With delayLength 3 and the counter at 0, the fourth pass ends the delay and the fifth
        // runs the next action.
        if (++player.delayCounter > player.delayLength) {
            player.delayCounter = 0;
            player.delaying = false;
        }
        return;
    }
    if (!player.running || player.macro == nullptr) {
        return;
    }
    if (player.targetWait != 0) {
        if (++player.targetWait > MaxTargetWaitPasses || ThePlayerSession().TargetingActive) {
            player.targetWait = 0;
        }
        return;
    }
    // The action may free the list, so this reference may be read afterwards only while the player
    // still runs.
    const Macro& macro = *player.macro;
    if (player.nextAction < macro.actionCount) {
        // On false nextAction stays, so the next pass tries the same action again; the eleventh
        // counted failure stops the macro.
        if (ExecuteMacroAction(macro, player.nextAction)) {
            ++player.nextAction;
        } else if (++player.failures > MaxMacroFailures) {
            player.failures = 0;
            StopMacroPlayer();
            return;
        }
    }
    // The action may have stopped the player (a reload of the list).
    if (player.running && player.nextAction >= macro.actionCount) {
        StopMacroPlayer();
    }
}
