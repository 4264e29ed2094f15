/*
 * Hands out the table whose hook rebuilds the minimap.
 */
#include "world/radar_rebuild_hooks.h"

#include "core/hook_tables.h"

RadarRebuildHooks& TheRadarRebuildHooks() {
    return HookTable<RadarRebuildHooks>();
}
