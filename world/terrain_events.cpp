/*
 * Hands out the facet and placement events from their hook tables.
 */
#include "world/terrain_events.h"

#include "core/hook_tables.h"

FacetChangedEvent& FacetChanged() {
    return HookTable<FacetChangedEvent>();
}

PlayerPlacedEvent& PlayerPlaced() {
    return HookTable<PlayerPlacedEvent>();
}
