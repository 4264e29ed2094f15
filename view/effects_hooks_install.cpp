#include "view/effects_hooks_install.h"

#include "ui/view_hooks.h"
#include "view/effect_sequence.h"
#include "view/graphical_effects.h"
#include "view/name_plate_gump.h"
#include "view/weather.h"
#include "world/view_hooks.h"

void InstallEffectHooks() {
    WorldViewHooks& world = TheWorldViewHooks();
    world.removeEffectsBoundTo = RemoveEffectsAimedAt;
    world.removeAllEffects = RemoveEveryEffect;
    world.shiftEffects = ShiftEffectGumps;
    world.shiftWeather = ShiftWeatherSprites;
    world.isEffectSequenceOpen = EffectSequences::IsOpen;
    world.appendToEffectSequence = EffectSequences::AppendBytes;
    TheUiViewHooks().makeNamePlatesInView = NamePlatesForVisibleMobiles;
}
