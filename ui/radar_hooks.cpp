/*
 * Hands out the minimap's hook table by reference, for filling and calling.
 */
#include "ui/radar_hooks.h"

#include "core/hook_tables.h"

RadarHooks& TheRadarHooks() {
    return HookTable<RadarHooks>();
}
