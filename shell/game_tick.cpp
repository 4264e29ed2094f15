/*
 * Runs one game tick as two passes with separate intervals, both timed by the system clock.
 * GameTick reads the clock and RunGameTick publishes the time, then runs the clock pass (pointer,
 * gumps, game clock) and the world pass when each is due. The times of the last passes live in the
 * context object and carry over between ticks. The returned TickPasses tells the caller which
 * parts ran.
 */
#include "shell/game_tick.h"

#include "audio/audio_services.h"
#include "audio/audio_settings.h"
#include "chat/outgoing_speech.h"
#include "chat/speech_services.h"
#include "core/game_clock.h"
#include "core/hook_tables.h"
#include "core/published_clock.h"
#include "core/ticks.h"
#include "display/display_geometry.h"
#include "net/game_requests.h"
#include "platform/clock.h"
#include "shell/game_globals.h"
#include "shell/macro_state.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/mouse_input.h"
#include "ui/desktop_layout.h"
#include "ui/gump_manager.h"
#include "ui/gump_updates.h"
#include "view/game_screen_services.h"
#include "windows/desktop/game_window_settings.h"
#include "world/player_services.h"
#include "world/world_update_services.h"

namespace {

struct TickClockSource {
    SystemTimeFunction clock = platform::SystemTimeMs;
};

SystemTimeFunction& TickClock() {
    return ContextObject<TickClockSource>().clock;
}

// Updates come before the drawing, so the screen shows the state this pass has just reached. A
// catch-up pass leaves out only the drawing.
void RunWorldPass(int catchUp, TickPasses& passes) {
    // The speech budget runs on the tick source, not on the system time that schedules the passes.
    DecaySpeechBudget(CurrentTick());
    FlushQueuedSpeech();
    StepAlongPath();
    UpdateMusicFade();
    UpdateSound();
    UpdatePlayerWalk();
    UpdateWorld();
    UpdateWeather();
    StepMacros();
    UpdateAutoUpdateRange();
    WeaponAbility::UpdateFromEquipment();
    UpdatePropertyRequests();
    // The cooldown counts world passes, not milliseconds: a value of 10 lasts ten passes, which
    // start at least 76 ms apart. The test keeps it from going below zero.
    if (TheMacroState().armDisarmCooldown != 0) {
        --TheMacroState().armDisarmCooldown;
    }
    if (catchUp == 0) {
        DrawGameScreen();
        passes.drew = true;
    }
    SendKeepAliveIfDue();
    if (IsReopeningSavedContainers()) {
        ReopenNextSavedContainer();
    }
}

} // namespace

GameTickTimes& TheGameTickTimes() {
    return ContextObject<GameTickTimes>();
}

void SetGameTickClock(SystemTimeFunction clock) {
    TickClock() = clock != nullptr ? clock : platform::SystemTimeMs;
}

void DecaySpeechBudget(uint32_t now) {
    DrainSpeechBudget(now);
}

TickPasses RunGameTick(uint64_t systemTimeMs, int catchUp) {
    TickPasses passes;
    // The low 32 bits wrap about every 49.7 days. The unsigned differences below still come out
    // right across a wrap, and the seconds are divided from the full 64-bit value.
    const uint32_t now = static_cast<uint32_t>(systemTimeMs);
    ThePublishedClock().ClockMs = now;
    ThePublishedClock().ClockSeconds = static_cast<uint32_t>(systemTimeMs / 1000u);

    GameTickTimes& times = TheGameTickTimes();
    if (now - times.lastClockPass >= ClockPassInterval) {
        passes.clockPass = true;
        times.lastClockPass = now;
        // Tested only inside a clock pass, so a second is noticed at the first pass after it is
        // full. The mark moves to now, and a long gap advances the game clock once, not once for
        // each second missed.
        if (now - times.lastSecondMark >= 1000u) {
            times.lastSecondMark = now;
            AdvanceGameClock(TheGameClock());
            passes.clockAdvanced = true;
        }
        UpdatePointer();
        UpdateGumps();
        if (passes.clockAdvanced) {
            AgeKeptOverheadTexts();
        }
    }
    if (now - times.lastWorldPass >= WorldPassInterval) {
        passes.worldPass = true;
        times.lastWorldPass = now;
        RunWorldPass(catchUp, passes);
    } else if (IsMoviePlaying()) {
        DrawGumps(0, 0, TheDisplayGeometry().GameAreaSize.width, TheDisplayGeometry().GameAreaSize.height);
        passes.movieRefresh = true;
    }
    return passes;
}

void GameTick(int catchUp) {
    RunGameTick(TickClock()(), catchUp);
}
