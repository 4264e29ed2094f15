/*
 * Hands out the three tile change events through the hook table, one event type to each accessor.
 */
#include "resources/tile_changes.h"

#include "core/hook_tables.h"

LandTileChangedEvent& LandTileChanged() {
    return HookTable<LandTileChangedEvent>();
}

StaticGraphicChangedEvent& StaticGraphicChanged() {
    return HookTable<StaticGraphicChangedEvent>();
}

StaticListFlagsChangedEvent& StaticListFlagsChanged() {
    return HookTable<StaticListFlagsChangedEvent>();
}
