/*
 * Sorts graphics into kinds: tile flags decide containers and maps, a window hook decides
 * spellbooks, and fixed numbers decide piles and scrolls.
 */
#include "world/object_graphics.h"

#include "core/call_hook.h"
#include "resources/tile_data.h"
#include "world/game_window_requests.h"
#include "world/static_object.h"

bool IsContainerGraphic(uint16_t graphic) {
    return (StaticTileOf(graphic).flags & TileFlags::Container) != 0;
}

bool IsMapGraphic(uint16_t graphic) {
    return (StaticTileOf(graphic).flags & TileFlags::MapItem) != 0;
}

bool IsSpellbookGraphic(uint16_t graphic) {
    return CallHook(&GameWindowRequests::spellbookType, graphic) != 0;
}

bool IsPileGraphic(uint16_t graphic) {
    return graphic == 654 || graphic == 3821 || graphic == 3824;
}

bool IsScrollGraphic(uint16_t graphic) {
    // Both ranges include their ends, so 3833 and 8044 match while 3834 does not.
    return (graphic >= 3827 && graphic <= 3833) || (graphic >= 7981 && graphic <= 8044);
}
