/*
 * Hands out the halfway event by reference from HookTable.
 */
#include "view/death_fade_halfway.h"

#include "core/hook_tables.h"

DeathFadeHalfwayEvent& DeathFadeHalfway() {
    return HookTable<DeathFadeHalfwayEvent>();
}
