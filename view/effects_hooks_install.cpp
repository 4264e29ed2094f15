/*
 * Connects effects, weather and name plates to the world's events and request tables, so that
 * world code reaches them through subscriptions and function pointers.
 */
#include "view/effects_hooks_install.h"

#include "ui/game_window_kinds.h"
#include "view/effect_sequence.h"
#include "view/graphical_effects.h"
#include "view/name_plate_gump.h"
#include "view/weather.h"
#include "world/game_session.h"
#include "world/mobile.h"
#include "world/object_gone.h"
#include "world/terrain_events.h"
#include "world/world_view_requests.h"

void InstallEffectHooks() {
    MobileGoing().Subscribe(RemoveEffectsAimedAt);
    PlayerPlaced().Subscribe(RemoveEveryEffect);
    WorldViewRequests& view = TheWorldViewRequests();
    view.shiftEffects = ShiftEffectGumps;
    view.shiftWeather = ShiftWeatherSprites;
    view.isEffectSequenceOpen = EffectSequences::IsOpen;
    // Appending does nothing when no sequence is open, so callers can ask isEffectSequenceOpen
    // first.
    view.appendToEffectSequence = EffectSequences::AppendBytes;
    // A sequence the server left open would swallow the next session's first effects.
    SessionEnded().Subscribe(EffectSequences::Reset);
    TheGameWindowKinds().makeNamePlatesInView = NamePlatesForVisibleMobiles;
}
