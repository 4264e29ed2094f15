/*
 * Turns the object chain of one grid cell into flat records of kind, bottom, top and height.
 * GetCellSurfaces walks the chain and RecordOf decides object by object, with separate kind rules
 * for land, mobiles and placed objects. The walk mode, which WalkModeOf derives from the walker,
 * affects the kind bits and whether an object is recorded, but not its heights. Records of mobiles
 * also depend on the player's own state and on the current facet.
 */
#include "world/cell_surfaces.h"

#include "resources/tile_data.h"
#include "world/land_tiles.h"
#include "world/player_mobile.h"
#include "world/world_grid.h"
#include "world/world_model.h"

namespace {

constexpr uint32_t LandImpassable = 0x40;
constexpr uint32_t LandWet = 0x80;
constexpr uint32_t TileWet = 0x80;
// Objects a ghost walks through.
constexpr uint32_t TileGhostPassable = 0x20000000;
constexpr uint8_t StatusNoPush = 0x10;
constexpr uint16_t SeaMountGraphic = 0x3EB3;
constexpr uint16_t GhostLikeBody = 987;
constexpr int32_t MobileHeight = 16;

uint16_t LandGraphicOf(const WorldObject& land) {
    return land.IsStretchedLand() ? static_cast<const StretchedLandTile&>(land).graphic
                                  : static_cast<const LandTile&>(land).graphic;
}

bool AddsNoLandSurface(uint16_t graphic) {
    return graphic == 2 || (graphic >= 430 && graphic <= 437) || graphic == 475;
}

bool GhostPassesGraphic(uint16_t graphic) {
    return graphic == 1682 || graphic == 1781 || graphic == 1782 || graphic == 2118 || graphic == 2163;
}

bool IsUnblockingServerGraphic(uint16_t graphic) {
    return (graphic >= 14662 && graphic <= 14692) || graphic == 130;
}

// The 7 is Occupies 1 + Surface 2 + Bridge 4. Land the mode cannot use keeps Occupies alone, so it
// still yields a record instead of vanishing from the cell.
uint16_t LandKind(uint16_t graphic, WalkMode mode) {
    const uint32_t flags = LandTileData[graphic & 0x3FFF].flags;
    switch (mode) {
    case WalkMode::EverySurface:
        return SurfaceKind::Surface | SurfaceKind::Bridge;
    case WalkMode::Swimming:
        return (flags & LandWet) != 0 ? 7 : SurfaceKind::Occupies;
    default:
        return (flags & LandImpassable) != 0 ? SurfaceKind::Occupies : 7;
    }
}

uint16_t ObjectKind(const StaticObject& object, WalkMode mode) {
    const uint32_t flags = object.GetTileFlags();
    if (mode == WalkMode::EverySurface) {
        return SurfaceKind::Surface | SurfaceKind::Bridge;
    }
    if (mode == WalkMode::Swimming) {
        return (flags & TileWet) != 0 ? SurfaceKind::Surface | SurfaceKind::Bridge : 0;
    }
    uint16_t kind = 0;
    if ((flags & (TileFlags::Impassable | TileFlags::Surface)) != 0) {
        kind |= SurfaceKind::Occupies;
    }
    // An impassable object keeps Occupies alone, even when it is flagged as a surface. A passable
    // surface with the bridge flag gets 1 + 2 + 4 = 7, a passable bridge without the surface flag
    // just 4.
    if ((flags & TileFlags::Impassable) == 0) {
        kind |= (flags & TileFlags::Surface) != 0 ? SurfaceKind::Surface : 0;
        kind |= (flags & TileFlags::Bridge) != 0 ? SurfaceKind::Bridge : 0;
    }
    // Only the Occupies bit is cleared: a passable surface keeps its Surface and Bridge bits,
    // while an impassable object drops to 0 and gets no record.
    if (mode == WalkMode::GhostLike &&
        (GhostPassesGraphic(object.graphic) || (object.IsTransient() && object.IsMovable()) ||
         (flags & TileGhostPassable) != 0)) {
        kind &= static_cast<uint16_t>(~SurfaceKind::Occupies);
    }
    // Applies to both Normal and GhostLike, as the other two modes have returned above.
    if (object.IsTransient() && IsUnblockingServerGraphic(object.graphic)) {
        kind &= static_cast<uint16_t>(~SurfaceKind::Occupies);
    }
    return kind;
}

// Other mobiles block a walker only on the first facet, and only a walker short of stamina.
bool MobileRecord(const Mobile& mobile, WalkMode mode, uint16_t& kind) {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr || TheWorldModel().terrain.facet != 0 ||
        (player->statusFlags & StatusNoPush) != 0) {
        return false;
    }
    switch (mode) {
    case WalkMode::Normal:
        if (mobile.IsGhost() || (mobile.statusFlags & StatusNoPush) != 0 ||
            player->stamina >= player->maxStamina) {
            return false;
        }
        kind = SurfaceKind::Occupies;
        return true;
    case WalkMode::GhostLike:
    case WalkMode::EverySurface:
        return false;
    default:
        // In Swimming the mobile still yields a record, with no kind bits set. RecordOf drops a
        // kind of 0 for placed objects but not for mobiles.
        kind = 0;
        return true;
    }
}

// Writes the record only when it returns true, so after a refusal the caller can offer the same
// slot to the next object.
bool RecordOf(WorldObject& object, WalkMode mode, SurfaceRecord& record) {
    if (object.IsEffect()) {
        return false;
    }
    if (object.IsLand()) {
        if (AddsNoLandSurface(LandGraphicOf(object))) {
            return false;
        }
        const int32_t bottom = object.GetLowestZ();
        const int32_t top = object.GetSurfaceZ();
        // A lowest z of -5 and a surface z of 3 give a height of 8.
        record = {LandKind(LandGraphicOf(object), mode), static_cast<int16_t>(bottom),
                  static_cast<int16_t>(top), static_cast<int16_t>(top - bottom), &object};
        return true;
    }
    if (object.IsMobile()) {
        uint16_t kind = 0;
        // The walker itself never stands in its own way.
        if (object.IsPlayer() || !MobileRecord(static_cast<const Mobile&>(object), mode, kind)) {
            return false;
        }
        // A mobile at z 10 spans 10 to 26.
        record = {kind, object.z, static_cast<int16_t>(object.z + MobileHeight), MobileHeight, nullptr};
        return true;
    }
    if (!object.IsStaticObject()) {
        return false;
    }
    const auto& placed = static_cast<const StaticObject&>(object);
    const uint16_t kind = ObjectKind(placed, mode);
    if (kind == 0) {
        return false;
    }
    record = {kind, placed.z, static_cast<int16_t>(placed.GetSurfaceZ()),
              static_cast<int16_t>(placed.GetHeight()), &object};
    return true;
}

} // namespace

WalkMode WalkModeOf(const PlayerMobile* walker) {
    if (walker == nullptr) {
        return WalkMode::Normal;
    }
    // Tested before the mount, so a ghost stays GhostLike whatever its mount layer holds.
    if (walker->Body() == GhostLikeBody || walker->IsGhost()) {
        return WalkMode::GhostLike;
    }
    const DynamicObject* mount = walker->layers[Layer::Mount];
    return mount != nullptr && mount->graphic == SeaMountGraphic ? WalkMode::Swimming : WalkMode::Normal;
}

void GetCellSurfaces(int32_t x, int32_t y, WalkMode mode, CellSurfaces& surfaces) {
    surfaces.count = 0;
    WorldObject* last = GridHeadOfMapCell(x, y);
    // The grid gives the head of the chain, so the tail is found first and the chain then followed
    // back through cellPrevious.
    while (last != nullptr && last->cellNext != nullptr) {
        last = last->cellNext;
    }
    // Stopping at 256 records leaves the array's last slot free for the closing record; in a
    // fuller cell the objects nearest the head are the ones left out.
    for (WorldObject* object = last; object != nullptr && surfaces.count < MaxCellSurfaces;
         object = object->cellPrevious) {
        if (RecordOf(*object, mode, surfaces.records[surfaces.count])) {
            ++surfaces.count;
        }
    }
}
