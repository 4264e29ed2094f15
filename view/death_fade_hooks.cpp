#include "view/death_fade_hooks.h"

DeathFadeHooks& TheDeathFadeHooks() {
    static DeathFadeHooks hooks;
    return hooks;
}
