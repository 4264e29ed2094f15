#include "ui/radar_hooks.h"

#include "core/hook_tables.h"

RadarHooks& TheRadarHooks() {
    return HookTable<RadarHooks>();
}

void UpdateRadar(Gump* radar) {
    if (auto hook = TheRadarHooks().updateRadar) {
        hook(radar);
    }
}
