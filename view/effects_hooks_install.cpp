#include "view/effects_hooks_install.h"

#include "ui/view_hooks.h"
#include "view/effect_sequence.h"
#include "view/graphical_effects.h"
#include "view/name_plate_gump.h"
#include "view/weather.h"
#include "world/effect_sequence_hooks.h"
#include "world/game_session.h"
#include "world/mobile.h"
#include "world/object_gone.h"
#include "world/terrain_events.h"
#include "world/view_scroll_hooks.h"

void InstallEffectHooks() {
    MobileGoing().Subscribe(RemoveEffectsAimedAt);
    PlayerPlaced().Subscribe(RemoveEveryEffect);
    TheViewScrollHooks().shiftEffects = ShiftEffectGumps;
    TheViewScrollHooks().shiftWeather = ShiftWeatherSprites;
    TheEffectSequenceHooks().isEffectSequenceOpen = EffectSequences::IsOpen;
    TheEffectSequenceHooks().appendToEffectSequence = EffectSequences::AppendBytes;
    // A sequence the server left open would swallow the next session's first effects.
    SessionEnded().Subscribe(EffectSequences::Reset);
    TheUiViewHooks().makeNamePlatesInView = NamePlatesForVisibleMobiles;
}
